// farsail-client: runs the client's start-up headless on its embedded defaults.
//
// The real sequence runs on the headless engine, paced in real time at Config::Frame:
// the logo scene (LogoSceneOver), the login scene "UILoginPhone" with the start-up driver
// (GameBegin: the resource update against the game server, the bundle preload, audio,
// the word filter, the script host) and the login window "UILogin" bound to its script
// class. The scenes are built here (their content is the package's). The run ends with
// exit 0 once the login window has run a frame, or with exit 1 naming the phase it
// stopped in when the time limit passes or the login window finds no script class.
// The time limit counts from the program's start. The local store is loaded before and
// saved after the run; a line names the credential store chosen (the Secret Service of the
// session bus, or the owner-only file; a bus that does not answer within its limit leaves
// the credentials neither read nor written). Without
// --server the client starts the development server in-process over the sample server
// set of the build and trusts its certificate; the packaged sample set is the streaming
// folder either way.
// Why a start failed is told on stderr as it happens, one line per distinct cause (the
// route with the HTTP status, the transport or TLS error, a transfer cut short, the frame
// time-out of the version check, or why the version reply does not read, with its status
// when that was not 200), and the exit line repeats the last one. A login window without
// a script class stops the run at once with one exit line naming the script bundle and
// why it did not open. A version file refused by a cap is told once; the run goes on.
// A --ca-file that does not exist, is a folder, holds no certificate or is larger than the
// transfers take is refused at start
// (exit 2), as a --server that is not https is. Files of the update that could not be saved
// are named on stderr in one line with why (the start goes on with what is on the device,
// and the next start downloads them again). SIGINT, SIGTERM and SIGHUP end the run at the
// next frame the way a time-out does (the store saved, the development server stopped with
// its certificate folder), with one line naming the signal and the exit status 130, 143 or
// 129; a SIGINT or SIGTERM after one of them ends it at once, its certificate folder
// removed. During the start (up to the local store's load) a wait on the session bus is cut
// short and the run ends before its first frame. The time limit passing during the start
// cuts such a wait short too, as both do during the final save; every call to the bus or the
// Secret Service is bounded besides (data/CredentialStore.h). The local store's warnings
// (the credentials not read or not kept, and why) reach stderr whatever the game's log. A
// closed standard output loses the lines written to it; the run goes on.
#include <fcntl.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boot/Config.h"
#include "boot/GameBegin.h"
#include "boot/Launch.h"
#include "boot/LogoSceneOver.h"
#include "data/AllValueData.h"
#include "data/CredentialStore.h"
#include "data/LocalStore.h"
#include "net/ServerMonoSide.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/base/Concat.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Result.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/ABOne.h"
#include "resources/HotMgr.h"
#include "resources/MusicMgr.h"
#include "resources/ResourceComponentTypes.h"
#include "tools/offline/CommandLine.h"
#include "tools/offline/DevServer.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::Engine;
using farsail::engine::SceneObject;

SceneObject* Child(Engine& e, const char* name, SceneObject* parent) {
    return e.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
}

void BuildLogoScene(Engine& e) {
    SceneObject* cam = Child(e, "Main Camera", nullptr);
    cam->AddComponent<farsail::engine::ui::Camera>()->SetMain(true);
    SceneObject* logo = Child(e, "Logo", nullptr);
    SceneObject* splash = Child(e, "splash", logo);
    SceneObject* warn = Child(e, "warn", logo);
    warn->AddComponent<farsail::engine::ui::Text>()->SetText("抵制不良游戏，拒绝盗版游戏。");
    splash->SetActive(false);
    splash->AddComponent<farsail::engine::ui::RawImage>();
    splash->AddComponent<LogoSceneOver>();
    splash->SetActive(true);
}

// The interface canvas, the login window and the start-up object.
void BuildLoginScene(Engine& e) {
    SceneObject* cam = Child(e, "Main Camera", nullptr);
    cam->AddComponent<farsail::engine::ui::Camera>()->SetMain(true);
    SceneObject* canvas = Child(e, "Canvas", nullptr);
    SceneObject* ui = Child(e, "UICanvas", canvas);
    ui->AddComponent<farsail::engine::ui::Canvas>();
    farsail::engine::ui::AddRect(*ui);
    SceneObject* wait = Child(e, "wait", Child(e, "CanvasWarn", ui));
    Child(e, "text", wait)->AddComponent<farsail::engine::ui::Text>();
    wait->SetActive(false);
    SceneObject* tipShow = Child(e, "TipShow", ui);
    tipShow->AddComponent<farsail::engine::ui::Image>();
    SceneObject* mask = Child(e, "TipMask", tipShow);
    mask->AddComponent<farsail::engine::ui::Canvas>();
    mask->AddComponent<farsail::engine::ui::CanvasGroup>();
    Child(e, "mask", tipShow);
    Child(e, "gift", ui);
    Child(e, "allnotice", ui);
    SceneObject* login = Child(e, "UILogin", ui);
    farsail::engine::ui::AddRect(*login);
    SceneObject* start = Child(e, "GameBegin", ui);
    start->SetActive(false);
    start->AddComponent<GameBegin>()->uiLogin = login;
    start->SetActive(true);
}

enum class Phase { Start, Logo, Update, Login, Done };

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Start:
            return "start";
        case Phase::Logo:
            return "logo scene";
        case Phase::Update:
            return "resource update and preload (UILoginPhone)";
        case Phase::Login:
            return "login window";
        case Phase::Done:
            return "done";
    }
    return "?";
}

// Succeeds when `path` is a PEM file holding at least one certificate, no larger than the
// transfers take; the error says what is wrong with it.
farsail::Result<void> HoldsCertificate(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        return farsail::Result<void>::Fail("is a folder, not a file");
    }
    if (status.type() == std::filesystem::file_type::not_found) {
        return farsail::Result<void>::Fail("no such file");
    }
    if (ec) {
        return farsail::Result<void>::Fail(ec.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        return farsail::Result<void>::Fail("is not a regular file");
    }
    if (const auto size = std::filesystem::file_size(path, ec);
        !ec && size > farsail::limits::kMaxCaFileBytes) {
        return farsail::Result<void>::Fail(farsail::Concat(
            farsail::Format(static_cast<uint64_t>(size)), " bytes, more than the ",
            farsail::Format(static_cast<uint64_t>(farsail::limits::kMaxCaFileBytes)), " the transfers take"));
    }
    BIO* bio = BIO_new_file(path.c_str(), "r");
    if (bio == nullptr) {
        return farsail::Result<void>::Fail("cannot be read");
    }
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    const bool found = cert != nullptr;
    X509_free(cert);
    BIO_free(bio);
    if (!found) {
        return farsail::Result<void>::Fail("holds no certificate");
    }
    return farsail::Ok();
}

// The signal that asked the run to stop (SIGINT, SIGTERM or SIGHUP); 0 while none did. Set by
// the handler on whatever thread takes the signal, read by the frame loop and the start.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from a signal handler");
// The handler's way to StopWatch's thread: it writes the signal there (-1: none).
std::atomic<int> g_stopPipe{-1};

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

const char* StopSignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// The first stop signal asks the run to stop at its next frame. A SIGINT or SIGTERM after it
// ends the program at once, by that signal: its temporaries and the development server's
// certificate folder are removed first (RemoveTemporariesNow), and the local store file stays
// whole, old or new. A SIGHUP after it changes nothing: a closed terminal sends one from the
// shell and one from the system as the shell exits.
extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    int none = 0;
    if (!g_stopSignal.compare_exchange_strong(none, signal)) {
        if (signal == SIGHUP) {
            errno = saved;
            return;
        }
        farsail::RemoveTemporariesNow();
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        // Held off while this handler runs: it ends the program as the handler returns.
        ::raise(signal);
        errno = saved;
        return;
    }
    const char byte = static_cast<char>(signal);
    const ssize_t written = ::write(g_stopPipe.load(), &byte, 1);
    (void)written;
    errno = saved;
}

// Caught so that a write to a closed output (`farsail-client | head -1`) fails with EPIPE and
// costs that output alone; unlike an ignored signal, a caught one is back at its default in a
// program the client starts.
extern "C" void OnBrokenPipe(int) {}

// SIGINT, SIGTERM and SIGHUP (a closed terminal) go to OnStopSignal, each held off while the
// handler runs; SIGPIPE to OnBrokenPipe. A signal the caller left ignored (a background job's,
// nohup's) stays so.
void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = signal == SIGPIPE ? OnBrokenPipe : OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (int held : kStopSignals) {
            sigaddset(&action.sa_mask, held);
        }
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

using Clock = std::chrono::steady_clock;

// Cuts short the waits on the session bus (the credential store's) when the run must end
// while one may be under way: a stop signal or the time limit, coming during the start or
// during the final save. The frame loop itself sees both at its next frame; a save that one
// of them began is bounded by its calls' limits alone. A thread of its own, woken by the
// signal handler through a pipe; it ends with the object.
class StopWatch {
public:
    enum class Stage { kStart, kFrames, kEnd };

    explicit StopWatch(Clock::time_point limit) : m_limit(limit) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;  // the signals still end the run at the next frame
        }
        m_read = ends[0];
        g_stopPipe = ends[1];
        m_thread = std::thread([this] { Watch(); });
    }
    ~StopWatch() {
        if (!m_thread.joinable()) {
            return;
        }
        // The pipe stays open: a handler running now may still write to it.
        const char quit = 0;
        const ssize_t written = ::write(g_stopPipe.load(), &quit, 1);
        (void)written;
        m_thread.join();
    }
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

    // The final save (kEnd) is cut only by what comes while it runs: a signal or a limit that
    // ended the frame loop has had its say, so the save's calls get their own bounds then. No
    // one is there to answer a prompt of such a save, so none is shown: a keyring it would
    // unlock refuses at once.
    void Enter(Stage stage) {
        if (stage == Stage::kEnd) {
            m_signalledBefore.store(g_stopSignal.load() != 0);
            m_limitBefore.store(Clock::now() >= m_limit);
            if (m_signalledBefore.load() || m_limitBefore.load()) {
                farsail::SecretServiceCredentialStore::DismissPrompts();
            }
        }
        m_stage.store(stage);
    }

private:
    void Watch() {
        bool limitPassed = false;
        for (;;) {
            int waitMs = -1;
            if (!limitPassed) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_limit - Clock::now());
                waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            }
            pollfd wake{m_read, POLLIN, 0};
            const int ready = ::poll(&wake, 1, waitMs);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (ready == 0) {
                limitPassed = true;
                if (Cuts(m_limitBefore)) {
                    farsail::SecretServiceCredentialStore::CutShortWaits();
                }
                continue;
            }
            char byte = 0;
            if (::read(m_read, &byte, 1) == 1 && byte == 0) {
                return;
            }
            if (g_stopSignal.load() != 0 && Cuts(m_signalledBefore)) {
                farsail::SecretServiceCredentialStore::CutShortWaits();
            }
        }
    }

    // Whether an event now cuts the waits: in the start, and in the final save unless it came
    // before the save (`before`).
    bool Cuts(const std::atomic<bool>& before) const {
        const Stage stage = m_stage.load();
        return stage == Stage::kStart || (stage == Stage::kEnd && !before.load());
    }

    Clock::time_point m_limit;
    std::atomic<bool> m_signalledBefore{false};
    std::atomic<bool> m_limitBefore{false};
    std::atomic<Stage> m_stage{Stage::kStart};
    int m_read = -1;
    std::thread m_thread;
};

// How long the run's end waits for the downloaded bundles still being saved (a run stopped in
// the update), and how often it looks meanwhile for a signal or the time limit, which cut the
// wait short when they come during it. Past that the process ends under the saver, which uses
// nothing that the exit destroys; the temporaries it leaves go with the next save of the same
// bundles.
constexpr auto kSavesWait = std::chrono::seconds(5);
constexpr auto kSavesWaitStep = std::chrono::milliseconds(50);

void WaitForBundleSaves(Clock::time_point limit) {
    const int signalled = g_stopSignal.load();
    const bool limitPassed = Clock::now() >= limit;
    const auto end = Clock::now() + kSavesWait;
    while (!ABOne::WaitForSaves(kSavesWaitStep)) {
        const auto now = Clock::now();
        if (now >= end || g_stopSignal.load() != signalled || (!limitPassed && now >= limit)) {
            return;
        }
    }
}

// Tells once on stderr which files of the update were not saved and why, those of one
// cause together.
void TellUnsavedFiles(bool& told) {
    if (told || !GameVersionSpace::HotMgr::Exists()) {
        return;
    }
    const std::vector<FailedSave>& unsaved = GameVersionSpace::HotMgr::Instance().UnsavedFiles();
    if (unsaved.empty()) {
        return;
    }
    std::string line;
    for (size_t i = 0; i < unsaved.size(); ++i) {
        if (i > 0) {
            line += unsaved[i - 1].why == unsaved[i].why ? ", " : "; ";
        }
        line += unsaved[i].name;
        if (i + 1 == unsaved.size() || unsaved[i + 1].why != unsaved[i].why) {
            line += " (" + unsaved[i].why + ")";
        }
    }
    std::fprintf(stderr,
                 "farsail-client: the update is incomplete; not saved (the next start downloads them again): "
                 "%s\n",
                 line.c_str());
    told = true;
}

// Tells each new cause of a failed version check once on stderr (the senders keep them
// whether the game's log is on or not).
void TellNewCauses(size_t& told) {
    const std::vector<std::string>& causes = ServerMonoMain::FailureCauses();
    for (; told < causes.size(); ++told) {
        std::fprintf(stderr, "farsail-client: the start failed: %s\n", causes[told].c_str());
    }
}

// Tells once on stderr that a version file was refused (over a cap): the update goes on
// with the set on the device.
void TellVersionRefusal(std::string& told) {
    const std::string& refusal = ABOne::LastVersionRefusal();
    if (!refusal.empty() && refusal != told) {
        std::fprintf(stderr, "farsail-client: %s; going on with the resource set on the device\n",
                     refusal.c_str());
        told = refusal;
    }
}

// Tells on stderr the local store's warnings (among them a credential store that refused
// or did not answer) that the game's log did not: it is off from the login scene on.
void TellStoreWarnings() {
    const bool echoed = farsail::engine::Log::Echoes(farsail::engine::LogLevel::Warning);
    for (const std::string& warning : farsail::LocalStore::TakeWarnings()) {
        if (!echoed) {
            std::fprintf(stderr, "farsail-client: %s\n", warning.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The time limit counts from here.
    const auto start = Clock::now();
    CLI::App app{"farsail headless client"};
    std::string dataRoot;
    std::string server;
    std::string caFile;
    double timeout = 60;
    std::string sdkAnswers;
    app.add_option(
        "--data-root", dataRoot,
        "folder holding the persistent folder (made when missing) and the data folder (read when there)");
    app.add_option("--server", server, "the game server's base address (https, ending in '/')");
    app.add_option("--ca-file", caFile, "PEM file of the certificate authority to trust for --server");
    app.add_option("--timeout", timeout, "seconds before a run that does not reach the login window fails")
        ->transform(farsail::tools::StrictNumber<double>())
        ->check(CLI::Range(1.0, 3600.0));
    app.add_option("--sdk-answers", sdkAnswers,
                   "JSON file of the publisher SDK's answers, per service alias and Java method, over the "
                   "built-in ones");
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // Lines in the order they happen, also when the script runtime writes between them.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!server.empty() && (server.rfind("https://", 0) != 0 || server.back() != '/')) {
        std::fprintf(stderr, "farsail-client: --server must be an https address ending in '/'\n");
        return 2;
    }
    if (!caFile.empty()) {
        if (auto held = HoldsCertificate(caFile); !held) {
            std::fprintf(stderr, "farsail-client: --ca-file %s: %s\n", caFile.c_str(), held.error().c_str());
            return 2;
        }
    }

    const auto limit =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    StopWatch stopWatch(limit);
    CatchStopSignals();
    if (!sdkAnswers.empty()) {
        auto* adapter = farsail::android::BuiltInCrossAdapter(
            farsail::PlatformService<farsail::android::JavaInterop>::Get());
        auto text = farsail::ReadFileBytes(sdkAnswers);
        auto loaded =
            text ? adapter->LoadAnswers(*text) : farsail::Result<void>(farsail::Error{text.error()});
        if (!loaded) {
            std::fprintf(stderr, "farsail-client: --sdk-answers %s: %s\n", sdkAnswers.c_str(),
                         loaded.error().c_str());
            return 2;
        }
    }

    size_t causesTold = 0;
    std::string refusalTold;
    bool unsavedTold = false;
    std::string stopCause;  // why the run stopped before its time limit
    Engine engine;
    // The packaged set is the build's streaming folder and the data folder is only read, so
    // the persistent folder (the store, the downloads) is the one made below the root.
    engine.App().SetPaths(dataRoot.empty() ? engine.App().dataRoot : dataRoot);
    engine.App().streamingAssetsPath = FARSAIL_CLIENT_STREAMING;
    // A failure shows up when the store is written there.
    std::error_code ignored;
    std::filesystem::create_directories(engine.App().persistentDataPath, ignored);
    engine.App().platform = farsail::engine::Platform::LinuxPlayer;
    std::unique_ptr<farsail::tools::DevServer> devServer;
    if (server.empty()) {
        auto started = farsail::tools::DevServer::Start(FARSAIL_CLIENT_SERVER_SET);
        if (!started) {
            std::fprintf(stderr, "farsail-client: the development server does not start: %s\n",
                         started.error().c_str());
            return 1;
        }
        devServer = std::move(*started);
        server = devServer->BaseUrl();
        caFile = devServer->CaFile();
        std::printf("  development server at %s (server set version %lld)\n", server.c_str(),
                    static_cast<long long>(devServer->VersionId()));
    }
    if (!caFile.empty()) {
        farsail::WebRequest::SetDefaultCaFile(caFile);
    }
    Config::HttoAddress = server;
    std::printf("  data root %s\n", engine.App().dataRoot.c_str());
    std::printf("  credentials in %s\n",
                farsail::PlatformService<farsail::CredentialStore>::Get().Where().c_str());
    farsail::resources::RegisterResourceComponentTypes();

    auto loaded = farsail::LocalStore::Load();
    TellStoreWarnings();
    stopWatch.Enter(StopWatch::Stage::kFrames);
    if (!loaded.ok() || AllValueData::Instance().rootData == nullptr) {
        std::fprintf(stderr, "farsail-client: local store not loaded: %s\n",
                     loaded.ok() ? "no tree" : loaded.error().c_str());
        return 1;
    }

    engine.RegisterScene("Logo", BuildLogoScene);
    engine.RegisterScene("UILoginPhone", BuildLoginScene);
    engine.RegisterScene("FirstLogin", BuildLoginScene);
    if (!engine.LoadSceneAsync("Logo").ok()) {
        std::fprintf(stderr, "farsail-client: the logo scene does not load\n");
        return 1;
    }

    // A stop signal or the time limit during the start: the run ends before its first frame.
    Phase phase = g_stopSignal.load() != 0 || Clock::now() >= limit ? Phase::Start : Phase::Logo;
    int loginFrames = 0;
    auto next = Clock::now();
    while (phase != Phase::Done && Clock::now() < limit && g_stopSignal.load() == 0) {
        const int fps = Config::Frame() > 0 ? Config::Frame() : 60;
        const auto frame = std::chrono::duration<double>(1.0 / fps);
        engine.Step(static_cast<float>(frame.count()));
        const std::string& scene = engine.ActiveSceneName();
        if (phase == Phase::Logo && scene != "Logo") {
            std::printf("  logo scene over after %d frames: channel %d, language %d; %s\n",
                        engine.Time().frameCount, Config::ServerChannel, static_cast<int>(Config::language),
                        scene.c_str());
            phase = Phase::Update;
        }
        if (phase == Phase::Update && Launch::OnUIs.contains("UILogin")) {
            phase = Phase::Login;
        }
        // Begin has run (audio started) without binding the login window: no script class.
        MusicMgr* music =
            GameTools::SingleGo != nullptr ? GameTools::SingleGo->GetComponent<MusicMgr>() : nullptr;
        if (phase == Phase::Update && music != nullptr && music->isInited && !Config::isInGameBegin &&
            !Launch::OnUIs.contains("UILogin")) {
            const std::string& fault = ABOne::LastScriptBundleFault();
            stopCause = "\"UILogin\" found no script class: " +
                        (fault.empty() ? std::string("the script assembly did not load or has no such class")
                                       : "bundle " + fault);
            break;
        }
        TellNewCauses(causesTold);
        TellVersionRefusal(refusalTold);
        TellUnsavedFiles(unsavedTold);
        if (phase == Phase::Login && ++loginFrames >= 2) {
            phase = Phase::Done;
        }
        next += std::chrono::duration_cast<Clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const int stopSignal = stopCause.empty() && phase != Phase::Done ? g_stopSignal.load() : 0;
    // Nothing of the bundle saver runs past the end of main but where the wait is cut.
    WaitForBundleSaves(limit);
    stopWatch.Enter(StopWatch::Stage::kEnd);

    TellUnsavedFiles(unsavedTold);
    auto saved = farsail::LocalStore::Save();
    TellStoreWarnings();
    if (!saved.ok()) {
        std::fprintf(stderr, "farsail-client: local store not saved: %s\n", saved.error().c_str());
        // A run that stopped early still says where, below.
        if (phase == Phase::Done) {
            return 1;
        }
    }
    if (stopSignal != 0) {
        TellNewCauses(causesTold);
        TellVersionRefusal(refusalTold);
        std::fprintf(stderr, "farsail-client: stopped by %s in the %s after %d frames (%.1f s)\n",
                     StopSignalName(stopSignal), PhaseName(phase), engine.Time().frameCount, wall);
        return 128 + stopSignal;
    }
    if (phase != Phase::Done) {
        const std::string& last = ServerMonoMain::LastFailure();
        if (!stopCause.empty()) {
            std::fprintf(stderr, "farsail-client: stopped in the %s after %d frames (%.1f s): %s\n",
                         PhaseName(phase), engine.Time().frameCount, wall, stopCause.c_str());
            return 1;
        }
        TellNewCauses(causesTold);
        TellVersionRefusal(refusalTold);
        std::fprintf(stderr, "farsail-client: stopped in the %s after %d frames (%.1f s)%s%s\n",
                     PhaseName(phase), engine.Time().frameCount, wall,
                     last.empty() ? "" : "; last cause: ", last.c_str());
        return 1;
    }
    if (devServer) {
        int bundles = 0;
        for (const auto& request : devServer->Requests()) {
            if (request.target.rfind("/res/", 0) != 0) {
                std::printf("  %s %s\n", request.method.c_str(), request.target.c_str());
                continue;
            }
            std::error_code ec;
            const auto size = std::filesystem::file_size(
                std::filesystem::path(FARSAIL_CLIENT_SERVER_SET) / request.target.substr(5), ec);
            std::printf("  downloaded %s (%lld bytes)\n", request.target.substr(5).c_str(),
                        ec ? -1LL : static_cast<long long>(size));
            if (request.target != "/res/version.txt")
                ++bundles;
        }
        const size_t unsaved = GameVersionSpace::HotMgr::Exists()
                                   ? GameVersionSpace::HotMgr::Instance().UnsavedFiles().size()
                                   : 0;
        if (unsaved == 0) {
            std::printf("  bundles downloaded: %d\n", bundles);
        } else {
            std::printf("  bundles downloaded: %d; update incomplete, %zu files not saved\n", bundles,
                        unsaved);
        }
    }
    std::printf("farsail-client: \"UILogin\" bound after %d frames (%.2f s); local store saved to %s\n",
                engine.Time().frameCount, wall, Config::DataCenterJsonPath().c_str());
    return 0;
}
