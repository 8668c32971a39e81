/*
 * Loads the script assembly, or the classes linked under "HotFix" when script mode is off, and
 * runs the windows built from it. Init fills the type table; InitUI then creates a window by name
 * through AddOnUI, binds it to its transform and adds its per-frame call to DllUIUpdateList, which
 * Update walks until CloseUI or CloseAllUI ends the window. Config::IsUseScriptRunTime picks the
 * branch in window creation and in calls by name. The tables are static and shared by all these
 * steps, and window code may change them while they are being used, hence the copies and repeated
 * lookups below.
 */
#include "boot/Launch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "boot/Config.h"
#include "boot/InterfaceIUIAdaptor.h"
#include "boot/LaunchDelegates.gen.h"
#include "boot/LaunchRegister.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/script/MonoDomain.h"
#include "resources/ABOne.h"
#include "resources/AssetLoadOld.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "script/ScriptBuild.gen.h"
#include "tables/manager/TableMgr.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"

using farsail::boot::NameOf;
using farsail::boot::TransformRef;
using farsail::engine::Log;
namespace script = farsail::script;

// ---------------------------------------------------------------------------
// [SECTION] File helpers
// ---------------------------------------------------------------------------

namespace {

// Nothing means the file could not be opened; an empty file gives an empty vector instead.
std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WithoutClone(std::string name) {
    static const std::string kClone = "(Clone)";
    // Searches from the start after each removal, so repeated suffixes go too:
    // "UIBag(Clone)(Clone)" becomes "UIBag(Clone)" and then "UIBag".
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) {
        name.erase(at, kClone.size());
    }
    return name;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------

std::vector<UpdateData> Launch::DllUIUpdateList;
// Set before the assembly is loaded into it, so a non-null domain may still be empty;
// CallScriptStatic therefore asks Loaded() as well.
std::shared_ptr<script::ScriptDomain> Launch::scriptDomain;
// Created on first need by LoadHotFixAssembly and kept even when no classes were linked.
std::shared_ptr<script::NativeScriptDomain> Launch::hotFixAssembly;
// Script classes by full name, without the editor windows; in script mode InitUI opens only names
// found here.
farsail::OrderedMap<std::string, script::ScriptType> Launch::hotAllTypes;
// Windows by name. An entry may be null, either because the window's transform is gone or because
// no object could be created; the next AddOnUI removes such entries.
farsail::OrderedMap<std::string, std::shared_ptr<BaseBehaviour>> Launch::OnUIs;
// Goes up whenever DllUIUpdateList is emptied as a whole, which tells an Update pass working on
// its copy to stop.
uint64_t Launch::s_listGeneration = 0;

const std::vector<std::string>& Launch::EditorWindowNames() {
    static const std::vector<std::string> names = {
        "NewTextEditor",   "QuickEnter",        "CreateMeshEditorWindow", "AltasWindow",
        "HUDEditorWindow", "SkillEditorWindow", "StoryAndAIEditorWindow", "UIDataEditor",
        "UIDataEditorTest"};
    return names;
}

void Launch::ResetStatics() {
    DllUIUpdateList.clear();
    scriptDomain.reset();
    hotFixAssembly.reset();
    hotAllTypes.clear();
    OnUIs.clear();
    ++s_listGeneration;
}

// ---------------------------------------------------------------------------
// [SECTION] Loading the script assembly
// ---------------------------------------------------------------------------

void Launch::Init() {
    // A repeated call must not empty the type and window tables again.
    if (isInited)
        return;
    farsail::ui::RegisterUIComponentTypes();
    hotAllTypes = {};
    OnUIs = {};
    if (Config::IsUseScriptRunTime) {
        LoadDll();
    }
    // Set even when LoadDll gave up early, so Init does not retry a failed load.
    isInited = true;
}

void Launch::LoadDll() {
    std::optional<std::vector<uint8_t>> dll;
    // The callback writes into a local variable that is tested right after the call, so this
    // relies on LoadBytes calling back before it returns; a later callback would count as a
    // missing file.
    AssetLoadOld::Instance().LoadBytes("Res/hotscript/HotFixDll",
                                       [&dll](std::vector<uint8_t> bytes) { dll = std::move(bytes); });
    if (!dll)
        return;
    std::optional<std::vector<uint8_t>> pdb;
    AssetLoadOld::Instance().LoadBytes("Res/hotscript/HotfixPdb",
                                       [&pdb](std::vector<uint8_t> bytes) { pdb = std::move(bytes); });
    if (!pdb)
        return;
    // The runtime domain is created from the binding assembly, so without it there is nothing to
    // load the scripts into.
    std::optional<std::vector<uint8_t>> binding = ReadFile(script::build::kBindingAssemblyPath);
    if (!binding) {
        farsail::script::kScriptLog.Error(
            "the binding assembly is missing; the script assembly is not loaded");
        return;
    }
    auto created = script::MonoScriptDomain::Create(*binding);
    if (!created)
        return;  // logged by the runtime
    std::shared_ptr<script::ScriptDomain> domain = created.value();
    scriptDomain = domain;
    if (!domain->LoadAssembly(*dll, *pdb)) {
        return;  // refused with a log line; the type table stays empty
    }
    OnScriptRuntimeInit(*domain);
    OnScriptRuntimeInitialized(*domain);
}

std::shared_ptr<ABOne> Launch::CreateAbOne(const std::string& path) {
    auto record = std::make_shared<ABOne>();
    record->basePath(path);
    record->isIn = true;
    record->isNeedUrlDownLoad = false;
    return record;
}

void Launch::OnScriptRuntimeInit(script::ScriptDomain& domain) {
    // AddOnUI asks the domain for window classes adapted to "BaseBehaviour", the base type name
    // this adaptor reports, so it has to be registered before the first window opens.
    domain.RegisterCrossBindingAdaptor(std::make_shared<InterfaceIUIAdaptor>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<RoutineAdapter>());
    // Native entry points the scripts call by name.
    domain.SetNativeCalls([](std::string_view type, std::string_view method,
                             std::span<const script::Value> args) -> script::Result<script::Value> {
        // The first two arguments are the function and then its class, the rest its parameters:
        // ("Exit", "MainCallFix") calls MainCallFix.Exit with none. With fewer than two arguments
        // the call falls through to the failure at the end.
        if (type == "Launch" && method == "CallHotFixFun" && args.size() >= 2) {
            std::vector<script::Value> rest(args.begin() + 2, args.end());
            farsail::Result<void> s =
                CallHotFixFun(script::ValueTraits<std::string>::From(args[0]),
                              script::ValueTraits<std::string>::From(args[1]), std::move(rest));
            if (!s)
                return s.failure();
            return script::Value();
        }
        if (type == "UIManager" && method == "FadeOut") {
            UIManager::FadeOut();
            return script::Value();
        }
        return script::Result<script::Value>::Fail("no native entry point " + std::string(type) + "." +
                                                   std::string(method));
    });
    // The engine's parameterless UI event callback.
    domain.Delegates().RegisterConvertor("engine action",
                                         script::ForwardingConvertor(script::Signature::Action({})));
}

void Launch::OnScriptRuntimeInitialized(script::ScriptDomain& domain) {
    std::vector<script::ScriptType> types;
    for (script::ScriptType& t : domain.LoadedTypes()) {
        // Types that share a full name are reduced to the first one loaded.
        bool seen =
            std::any_of(types.begin(), types.end(), [&](const auto& u) { return u.fullName == t.fullName; });
        if (!seen)
            types.push_back(std::move(t));
    }
    DllUIUpdateList.clear();
    ++s_listGeneration;
    const auto& editors = EditorWindowNames();
    for (const script::ScriptType& t : types) {
        if (std::find(editors.begin(), editors.end(), t.fullName) != editors.end())
            continue;
        if (!t.isClass)
            continue;
        // Duplicates within this load are already gone, so a clash means the name was in the table
        // before this call; the older entry stays.
        if (!hotAllTypes.emplace(t.fullName, t).second) {
            Log::Error(t.fullName + ":" + "an item with the same key has already been added");
        }
    }
    RegistDelegate(domain);
}

void Launch::RegistDelegate(script::ScriptDomain& domain) {
    LaunchRegister::Register(domain);
    LaunchRegisterqz::Register(domain);
    farsail::boot::RegisterCoreDelegates(domain);
}

// The domain is kept after a failed load too, so the error is logged once and later calls simply
// return false.
bool Launch::LoadHotFixAssembly() {
    if (!hotFixAssembly) {
        auto domain = std::make_shared<script::NativeScriptDomain>();
        if (!domain->LoadLinked("HotFix")) {
            farsail::script::kScriptLog.Error("no classes are linked under the assembly HotFix");
        }
        hotFixAssembly = domain;
    }
    return hotFixAssembly->Loaded();
}

// ---------------------------------------------------------------------------
// [SECTION] Windows
// ---------------------------------------------------------------------------

bool Launch::IsUseHotFix(const std::string& /*tranName*/) {
    // The name plays no part: the mode holds for all windows alike.
    return Config::IsUseScriptRunTime;
}

void Launch::SetPcUIRatio(const TransformRef& tran) {
    farsail::engine::SceneObject* o = tran.Get();
    if (!o)
        return;
    // Without a table manager, or without an entry for this object, the window keeps its scale; an
    // entry of 0.8 sets it to (0.8, 0.8, 0.8).
    if (!TableMgr::Exists())
        return;
    const auto& ratios = TableMgr::Instance().pcUIRatio;
    auto it = ratios.find(o->Name());
    if (it != ratios.end()) {
        const float ratio = it->second;
        o->GetTransform().SetLocalScale(farsail::engine::Vec3{ratio, ratio, ratio});
    }
}

std::shared_ptr<BaseBehaviour> Launch::InitUI(const TransformRef& tran, std::string tranName,
                                              std::string param, std::function<void()> openCallback) {
    SetPcUIRatio(tran);
    bool scriptMode = Config::IsUseScriptRunTime;
    if (!scriptMode)
        LoadHotFixAssembly();
    // An instance named "UIBag(Clone)" is thus looked up as the class "UIBag".
    if (tranName.empty())
        tranName = WithoutClone(NameOf(tran));

    if (scriptMode) {
        // An unknown class is turned away before AddOnUI, so the window table stays untouched and
        // nothing is logged.
        if (!hotAllTypes.contains(tranName))
            return nullptr;
        try {
            AddOnUI(tranName);
            std::shared_ptr<BaseBehaviour> ui = OnUIs[tranName];
            // Hands over the transform, parameter and callback first, because BaseInit runs script
            // code that may read them.
            ui->BaseInitIL(tran, std::move(param), std::move(openCallback));
            ui->BaseInit();
            // Added only after BaseInit succeeded, so a window that throws while starting gets no
            // per-frame calls. The captured pointer keeps the window object alive for as long as
            // the entry exists, even once OnUIs has dropped it.
            AddUpdate(tran, [ui] { ui->Update(); });
            return ui;
        } catch (const script::ScriptError& e) {
            Log::Error("界面:" + tranName + " " + e.failure().message);
            Log::Error(e.failure().stack);
        } catch (const std::exception& e) {
            Log::Error("界面:" + tranName + " " + e.what());
            Log::Error("");
        }
        return nullptr;
    }

    // Unlike the script branch this one catches nothing: an exception from the window's BaseInit
    // reaches the caller.
    AddOnUI(tranName);
    std::shared_ptr<BaseBehaviour> ui = OnUIs[tranName];
    if (ui) {
        ui->transform = tran;
        ui->param = std::move(param);
        ui->OpenCallBack = std::move(openCallback);
        ui->BaseInit();
        AddUpdate(tran, [ui] { ui->Update(); });
    } else {
        Log::Error("UI BaseBehaviour is no exist");
        Log::Error("打开界面失败:" + tranName);
    }
    // Read from the table again, so a window that closed itself during BaseInit comes back as
    // null.
    return OnUIs[tranName];
}

// Sweeps the table, then creates the window and stores it under its name. A window whose transform
// is gone leaves in two steps: this call runs its Destory and sets the entry to null, and the next
// call erases it.
void Launch::AddOnUI(const std::string& tranName) {
    // The names are copied first because the loop erases entries and Destory may change the table
    // too.
    std::vector<std::string> names;
    names.reserve(OnUIs.size());
    for (const auto& [name, ui] : OnUIs) names.push_back(name);
    for (const std::string& name : names) {
        std::shared_ptr<BaseBehaviour> ui = OnUIs[name];
        if (!ui) {
            OnUIs.erase(name);
        } else if (!farsail::boot::Exists(ui->transform)) {
            ui->Destory();
            OnUIs[name] = nullptr;
        }
    }

    std::shared_ptr<BaseBehaviour> created;
    if (Config::IsUseScriptRunTime) {
        // Thrown rather than returned, so that InitUI logs it with the window's name and gives the
        // caller null.
        if (!scriptDomain)
            throw script::ScriptError({"no script domain", ""});
        script::Result<std::shared_ptr<void>> made =
            scriptDomain->InstantiateAdapted(tranName, "BaseBehaviour");
        if (!made)
            throw script::ScriptError(made.failure());
        // The untyped pointer was made from a BaseBehaviour pointer in
        // InterfaceIUIAdaptor::CreateInstance, which is what makes this cast valid.
        created = std::static_pointer_cast<BaseBehaviour>(made.value());
    } else if (hotFixAssembly) {
        created = hotFixAssembly->InstantiateAs<BaseBehaviour>(tranName);
    }
    OnUIs[tranName] = created;
}

void Launch::AddUpdate(const TransformRef& tran, std::function<void()> update) {
    DllUIUpdateList.emplace_back(tran, std::move(update));
    // Entries of vanished windows are dropped here, when another window is added; until then
    // Update skips them.
    std::erase_if(DllUIUpdateList, [](const UpdateData& d) { return !farsail::boot::Exists(d.tran); });
}

void Launch::OnUpdate() {
    Update();
}

void Launch::Update() {
    if (DllUIUpdateList.empty())
        return;
    // The pass runs over the list as it stood when it began: updates may bind or close windows.
    const std::vector<UpdateData> pass = DllUIUpdateList;
    // The copy above cannot show that the list was emptied, so the counter is compared before each
    // entry: if the second of five windows calls CloseAllUI, the last three are not updated.
    const uint64_t generation = s_listGeneration;
    try {
        for (const UpdateData& entry : pass) {
            if (s_listGeneration != generation)
                break;  // the list was emptied meanwhile
            // An earlier update in the same pass may have destroyed this window's object.
            if (farsail::boot::Exists(entry.tran))
                entry.update();
        }
    } catch (const script::ScriptError& e) {
        // As the engine does for a failing per-frame callback: logged, the rest of this pass skipped.
        Log::Exception(e.failure().message, e.failure().stack);
    }
}

// Ends a window in a fixed order: its CloseBack if asked for, its Destory, its table entry, the
// follow-up for the main window, and last the scene object, which therefore still exists while the
// window's own code runs. An unknown or null entry skips the window calls, but the object is
// destroyed all the same.
void Launch::CloseUI(const TransformRef& go, const std::string& name, const std::string& str,
                     bool isUseCloseBack) {
    auto it = OnUIs.find(name);
    if (isUseCloseBack && it != OnUIs.end() && it->second) {
        it->second->CloseBack(str);
    }
    // Looked up again because CloseBack runs window code that may have changed the table and left
    // the first iterator invalid.
    it = OnUIs.find(name);
    if (it != OnUIs.end()) {
        // The local pointer keeps the window alive during Destory even if that call removes its
        // entry, and the erase below goes by name because an iterator might not survive it.
        if (std::shared_ptr<BaseBehaviour> ui = it->second)
            ui->Destory();
        OnUIs.erase(name);
    }
    // Runs only when the main window is the open one and no tip is left: the task state is reset
    // and tips waiting in ForceOpenTip get their turn.
    if (UIManager::OpenUIName == "UIMain" && UIManager::OpenTipNames.empty()) {
        SceneMainData::TipsTaskHand = false;
        SceneMainData::OurItemPos->idleTaskIndex = 0;
        if (!SceneMainData::ForceOpenTip.empty()) {
            SceneMainData::ExecuteOpenTip();
        }
    }
    if (farsail::engine::SceneObject* o = go.Get())
        farsail::engine::Engine::Get().Destroy(o);
}

// Empties the tables only: no window's Destory is called and no scene object destroyed here. A
// running Update pass stops before its next entry.
void Launch::CloseAllUI() {
    DllUIUpdateList.clear();
    OnUIs.clear();
    ++s_listGeneration;
}

std::shared_ptr<BaseBehaviour> Launch::GetComponent(const TransformRef& tran) {
    std::string name = NameOf(tran);
    auto it = OnUIs.find(name);
    if (it == OnUIs.end()) {
        // An unknown name throws, but a known one may still return null after AddOnUI has marked
        // the window as gone, so callers have to test the result.
        throw std::out_of_range("the window table has no entry " + name);
    }
    return it->second;
}

// ---------------------------------------------------------------------------
// [SECTION] Calls by name
// ---------------------------------------------------------------------------

farsail::Result<void> Launch::CallHotFixFun(const std::string& fun, const std::string& className,
                                            std::vector<script::Value> parameters) {
    if (Config::IsUseScriptRunTime) {
        return CallScriptStatic(fun, className, 0, std::move(parameters));
    }
    // Having no linked classes is a warning and counts as success; only a call that was tried and
    // failed reports a failure.
    if (!LoadHotFixAssembly()) {
        farsail::script::kScriptLog.Warning(className + "." + fun +
                                            " called but no classes are linked under HotFix");
        return farsail::Ok();
    }
    script::Result<script::Value> r =
        hotFixAssembly->InvokeStatic(className, fun, static_cast<int>(parameters.size()), parameters);
    if (!r)
        return r.failure();
    return farsail::Ok();
}

farsail::Result<void> Launch::GotoScene(script::Value callback) {
    // The target exists only as a script function, so with script mode off this is a failure, not
    // a call that is quietly skipped.
    if (!Config::IsUseScriptRunTime) {
        return farsail::Result<void>::Fail("SceneMgr.GotoSceneBack is a script function: script mode is off");
    }
    std::vector<script::Value> parameters;
    parameters.push_back(std::move(callback));
    return CallScriptStatic("GotoSceneBack", "SceneMgr", 1, std::move(parameters));
}

farsail::Result<void> Launch::CallScriptStatic(const std::string& fun, const std::string& className,
                                               int paramCount, std::vector<script::Value> parameters) {
    // A call that comes too early also counts as success, so the result does not tell the caller
    // whether the function ran.
    if (!scriptDomain || !scriptDomain->Loaded()) {
        farsail::script::kScriptLog.Warning(className + "." + fun +
                                            " called before the script assembly is loaded");
        return farsail::Ok();
    }
    script::Result<script::Value> r = scriptDomain->InvokeStatic(className, fun, paramCount, parameters);
    if (!r)
        return r.failure();
    return farsail::Ok();
}
