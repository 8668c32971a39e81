#pragma once
// The second publisher's Java side, in memory, over a FakeJava: the bridge class
// with its static methods, the order and role classes and the callback interface,
// registered under the class names given (the defaults or the rewritten ones).
//
// "getChannelId", "getMetaDataStr" and "getMetaDataInt" answer settable values
// (a key without a value answers the default passed in). Every other method of
// the bridge is recorded with its arguments: texts, order objects (their fields),
// role objects (the setter calls they received) and callback proxies. Answer
// calls a recorded proxy on the Java thread with an org.json.JSONObject over the
// given text. Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/FakeJava.h"

namespace farsail::android {

class FakeSecondBridge {
public:
    struct ClassNames {
        std::string bridge = "com.kv.Tide.Tarvo.Bridge.Bridge";
        std::string callback = "com.kv.Tide.Tarvo.Interface.ICallback";
        std::string order = "com.tarvo.game.tvsdk.model.TVOrder";
        std::string role = "com.tarvo.game.tvsdk.model.TVRoleData";
    };
    // One call of a bridge method, in arrival order.
    struct Received {
        std::string method;
        std::vector<JText> texts;      // the text arguments, in order
        std::vector<JavaRef> objects;  // the object arguments, in order
        std::thread::id thread;
    };
    // The queued methods of the bridge, as the game calls them.
    static const std::vector<std::string>& QueuedMethods();

    FakeSecondBridge(FakeJava& java, ClassNames names);
    explicit FakeSecondBridge(FakeJava& java) : FakeSecondBridge(java, ClassNames{}) {}
    ~FakeSecondBridge();
    FakeSecondBridge(const FakeSecondBridge&) = delete;
    FakeSecondBridge& operator=(const FakeSecondBridge&) = delete;

    const ClassNames& Names() const { return m_names; }

    void SetChannelId(JText id);
    void SetMetaDataStr(const std::string& key, JText value);
    void SetMetaDataInt(const std::string& key, std::optional<int32_t> value);
    // Keys asked for through "getMetaDataInt", in order.
    std::vector<std::string> MetaDataIntQueries() const;

    std::vector<Received> Calls() const;
    // The proxies handed over so far, in order.
    std::vector<JavaRef> Proxies() const;
    // From the Java thread: proxy.method(code, JSONObject over jsonText).
    void Answer(const JavaRef& proxy, const std::string& method, int32_t code, const std::string& jsonText);

private:
    JValue Record(const std::string& method, const std::vector<JArg>& args);

    FakeJava& m_java;
    ClassNames m_names;
    mutable std::mutex m_lock;
    JText m_channelId;
    std::map<std::string, JText> m_metaStr;
    std::map<std::string, std::optional<int32_t>> m_metaInt;
    std::vector<std::string> m_metaIntQueries;
    std::vector<Received> m_calls;
};

}  // namespace farsail::android
