/*
 * Plays the Java half of a bridge on top of a FakeJava: the constructor registers a handler for
 * each method, and the handlers run when calls arrive through m_java. The lookup handlers answer
 * from values set beforehand, while the queued methods go through Record, which stores what Calls
 * and Proxies report. Answer goes the other way and calls a proxy on the Java thread. m_lock
 * guards the settable values and the recordings, and m_java is not called while it is held.
 */
#include "platform/android/FakeSecondBridge.h"

#include <thread>

namespace farsail::android {

const std::vector<std::string>& FakeSecondBridge::QueuedMethods() {
    static const std::vector<std::string> methods = {
        "login",
        "setLogoutCallback",
        "setLoginCallback",
        "getGlobalUserId",
        "switchAccount",
        "logOut",
        "payOrder",
        "setPayCallback",
        "updateRoleData",
        "updateRoleDataCREATE",
        "updateRoleDataROLE_UP",
        "updateRoleDataENTER",
        "notifyZone",
        "enterMiniGame",
    };
    return methods;
}

FakeSecondBridge::FakeSecondBridge(FakeJava& java, ClassNames names)
    : m_java(java), m_names(std::move(names)) {
    m_java.RegisterClass(m_names.callback);
    m_java.RegisterClass(m_names.order);
    m_java.RegisterClass(m_names.role);
    m_java.Register(m_names.bridge, "getChannelId", [this](const std::vector<JArg>&) -> JValue {
        std::lock_guard lock(m_lock);
        return m_channelId;
    });
    m_java.Register(m_names.bridge, "getMetaDataStr", [this](const std::vector<JArg>& args) -> JValue {
        if (args.size() != 2 || args[0].kind != JArg::Kind::String || args[1].kind != JArg::Kind::String) {
            throw JavaException(kNoSuchMethod, "getMetaDataStr(String, String)");
        }
        std::lock_guard lock(m_lock);
        auto it = m_metaStr.find(args[0].text.value_or(""));
        // A key set to null answers null here; only a key that was never set falls back to the
        // default. getMetaDataInt uses the default in both cases.
        return it == m_metaStr.end() ? args[1].text : it->second;
    });
    m_java.Register(m_names.bridge, "getMetaDataInt", [this](const std::vector<JArg>& args) -> JValue {
        if (args.size() != 2 || args[0].kind != JArg::Kind::String || args[1].kind != JArg::Kind::Integer) {
            throw JavaException(kNoSuchMethod, "getMetaDataInt(String, Integer)");
        }
        // A null default is refused before the lookup, so it throws even for a key with a value
        // and leaves no entry in m_metaIntQueries.
        if (!args[1].boxed) {
            throw JavaException(kNullPointer, "getMetaDataInt: null default");
        }
        std::lock_guard lock(m_lock);
        const std::string key = args[0].text.value_or("");
        m_metaIntQueries.push_back(key);
        auto it = m_metaInt.find(key);
        return (it == m_metaInt.end() || !it->second) ? *args[1].boxed : *it->second;
    });
    for (const std::string& method : QueuedMethods()) {
        // The name is captured by value, so each handler keeps its own for Record.
        m_java.Register(m_names.bridge, method,
                        [this, method](const std::vector<JArg>& args) { return Record(method, args); });
    }
}

FakeSecondBridge::~FakeSecondBridge() {
    // Tasks started by Answer hold this, so they must be done before the members are destroyed.
    m_java.WaitJavaIdle();
}

void FakeSecondBridge::SetChannelId(JText id) {
    std::lock_guard lock(m_lock);
    m_channelId = std::move(id);
}

void FakeSecondBridge::SetMetaDataStr(const std::string& key, JText value) {
    std::lock_guard lock(m_lock);
    m_metaStr[key] = std::move(value);
}

void FakeSecondBridge::SetMetaDataInt(const std::string& key, std::optional<int32_t> value) {
    std::lock_guard lock(m_lock);
    m_metaInt[key] = value;
}

std::vector<std::string> FakeSecondBridge::MetaDataIntQueries() const {
    std::lock_guard lock(m_lock);
    return m_metaIntQueries;
}

JValue FakeSecondBridge::Record(const std::string& method, const std::vector<JArg>& args) {
    Received received{method, {}, {}, std::this_thread::get_id()};
    // Objects and the rest go to separate lists, each in argument order: (text, object, text)
    // gives two texts and one object.
    for (const JArg& arg : args) {
        if (arg.kind == JArg::Kind::Object) {
            // The Java side keeps its own reference; the caller's handle stays the caller's.
            received.objects.push_back(m_java.Resolve(arg.object));
        } else {
            received.texts.push_back(arg.text);
        }
    }
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(received));
    return std::monostate{};
}

std::vector<FakeSecondBridge::Received> FakeSecondBridge::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

std::vector<JavaRef> FakeSecondBridge::Proxies() const {
    std::vector<JavaRef> out;
    // Calls returns a copy, so the ClassOf lookups run without m_lock. A proxy passed in two calls
    // is listed twice.
    for (const Received& call : Calls()) {
        for (const JavaRef& object : call.objects) {
            if (object && m_java.ClassOf(object) == m_names.callback) {
                out.push_back(object);
            }
        }
    }
    return out;
}

void FakeSecondBridge::Answer(const JavaRef& proxy, const std::string& method, int32_t code,
                              const std::string& jsonText) {
    // Captured by value, so the task does not depend on the caller's strings. The data handle is
    // not released here because Object arguments belong to the proxy's handler.
    m_java.RunOnJavaThread([this, proxy, method, code, jsonText] {
        JObject data = m_java.NewJson(jsonText);
        m_java.CallProxy(proxy, method, {JArg::Integer(code), JArg::Object(data)});
    });
}

}  // namespace farsail::android
