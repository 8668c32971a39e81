/*
 * Carries string calls between the engine and a Java adapter in both directions. Outgoing calls
 * run straight through Invoke and wait for the answer, while releases are handed to
 * RunOnMainThread as tasks. Incoming messages are pulled by Poll and passed to m_local, so
 * SetLocalPlatform has to come before the first call or release arrives. The interop object and
 * the class handle are fetched once, in the constructor, and serve all three paths.
 */
#include "sdk/cross/AndroidRemotePlatform.h"

#include <exception>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "net/ServerMono.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "sdk/cross/Errors.h"
#include "sdk/cross/Helpers.h"

namespace Kestrin::Platform {
namespace {

using Cross::Api::Text;
using farsail::android::JArg;
using farsail::android::JavaInterop;
using farsail::android::LocalRef;

// A null text becomes a bare null, so it stays distinct in the log from a text that reads "null",
// which is quoted.
std::string JsonStrings(const std::vector<Text>& args) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Text& arg : args) {
        if (arg) {
            // Each text on its own: inside the array its quotes are escaped, out of the
            // redaction's reach.
            const std::string redacted = ServerMono::CleanForLog(*arg);
            // The length is passed along, so a text with a zero character inside is not cut short.
            writer.String(redacted.c_str(), static_cast<rapidjson::SizeType>(redacted.size()));
        } else {
            writer.Null();
        }
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void LogError(const std::string& message) {
    farsail::engine::Log::Error(ServerMono::CleanForLog(message));
}

}  // namespace

AndroidRemotePlatform::AndroidRemotePlatform() {
    m_java = JavaInterop::Current();
    m_adapter = m_java->FindClass(kAdapterClass);
    // The task captures this, so it must leave the runner before the object dies. m_poll is kept
    // so that the destructor can remove this same task.
    m_poll = RunOnMainThread::MakeFunc([this] { return Poll(); });
    RunOnMainThread::Instance().Add(m_poll);
}

AndroidRemotePlatform::~AndroidRemotePlatform() {
    // Lives for the process in the game; a platform made and dropped (tests) takes its poll along.
    std::lock_guard lock(RunOnMainThread::Lock());
    // Existing may answer null, and then there is nothing to remove. One lock covers both the
    // lookup and the removal.
    if (RunOnMainThread* runner = RunOnMainThread::Existing()) {
        runner->Remove(m_poll);
    }
}

Cross::Api::CallReply AndroidRemotePlatform::Invoke(int64_t funcRef, const std::string& funcName,
                                                    const std::vector<Text>& args) {
    using Cross::Impl::TempraLogger;
    // Tested first, so that no argument text is redacted or joined while logging is off.
    if (TempraLogger::Enabled()) {
        TempraLogger::Log("AndroidNative Invoke CallStatic before funRef = " + farsail::Format(funcRef) +
                          ", funName = " + funcName + ", arg = " + JsonStrings(args));
    }
    JavaInterop& java = *m_java;
    LocalRef reply(
        java, java.CallStaticObject(m_adapter, "invoke",
                                    {JArg::Long(funcRef), JArg::String(funcName), JArg::StringArray(args)}));
    if (TempraLogger::Enabled()) {
        // Only the handle's number is logged here, 0 for a null reply; the texts have not been
        // read yet.
        TempraLogger::Log("AndroidNative Invoke CallStatic after msgArray = " +
                          farsail::Format(static_cast<uint64_t>(reply.Get())));
    }
    if (!reply) {
        throw Cross::NullReferenceException("invoke answered no array");
    }
    // The reply handle is released on the way out, success or failure.
    std::vector<Text> texts = farsail::android::ReadStringArray(java, reply.Get());
    // {"5", null} and {"5"} both give result "5" with a null error. An empty array, or one of
    // three texts, falls through to the throw.
    if (texts.size() == 2) {
        return {texts[0], texts[1]};
    }
    if (texts.size() == 1) {
        return {texts[0], std::nullopt};
    }
    throw Cross::InvalidOperationException("paramsIntPtrArray.Length must be 1 or 2");
}

void AndroidRemotePlatform::UnRef(int64_t objRef) {
    std::shared_ptr<JavaInterop> java = m_java;
    const farsail::android::JClass adapter = m_adapter;
    // Holds its own copies of the interop pointer, class handle and id instead of this, so the
    // release can still run after the platform is gone.
    auto release = RunOnMainThread::MakeFunc([java, adapter, objRef] {
        try {
            java->CallStaticVoid(adapter, "unref", {JArg::Long(objRef)});
        } catch (...) {
            // The failure ends here and does not reach the runner; the id in the log tells which
            // object was not released.
            LogError("AndroidNative unref " + farsail::Format(objRef) +
                     " failed: " + Cross::DescribeException(std::current_exception()));
        }
        return true;  // tried once, never again
    });
    // When the task is refused nothing retries it, so Java is not told about this id and the log
    // line is the only trace.
    if (!RunOnMainThread::AddToLive(release)) {
        LogError("AndroidNative unref " + farsail::Format(objRef) + " dropped: no runner");
    }
}

bool AndroidRemotePlatform::Poll() {
    JavaInterop& java = *m_java;
    for (;;) {
        // The handle lives for one turn of the loop, so a long queue does not pile up Java local
        // references.
        LocalRef message(java, java.CallStaticObject(m_adapter, "consume"));
        if (!message) {
            return false;
        }
        const int32_t type = java.GetIntField(message.Get(), "messageType");
        if (type == 1) {
            // Both are read before the try block so that its catch can name the call that failed.
            const int64_t ref = java.GetLongField(message.Get(), "ref");
            const Text funcName = java.GetStringField(message.Get(), "funcName");
            try {
                LocalRef params(java, java.GetStringArrayField(message.Get(), "params"));
                if (!params) {
                    throw Cross::NullReferenceException("params is null");
                }
                std::vector<Text> args = farsail::android::ReadStringArray(java, params.Get());
                // The texts are already copied into args, so the array handle need not stay open
                // during the call below, however long that runs.
                params.Reset();
                if (!m_local) {
                    throw Cross::NullReferenceException("no local platform");
                }
                if (!funcName) {
                    throw Cross::NullReferenceException("funcName is null");
                }
                m_local->Invoke(ref, *funcName, args);  // one-way: the reply is not sent back
            } catch (...) {
                LogError("AndroidNative call from Java failed: ref = " + farsail::Format(ref) +
                         ", funcName = " + funcName.value_or("null") + ": " +
                         Cross::DescribeException(std::current_exception()));
            }
        } else if (type == 2) {
            const int64_t ref = java.GetLongField(message.Get(), "ref");
            if (!m_local) {
                throw Cross::NullReferenceException("no local platform");
            }
            m_local->UnRef(ref);
        }
    }
}

std::shared_ptr<Cross::Export::ICrossFacade> AndroidRemotePlatform::Create() {
    // The facade's context shares ownership of the platform, which keeps the poll registered for
    // as long as that context lives.
    return Cross::Export::CrossFacadeFactory::Create(std::make_shared<AndroidRemotePlatform>());
}

}  // namespace Kestrin::Platform
