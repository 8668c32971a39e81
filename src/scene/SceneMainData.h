#pragma once
// SceneMainData: the shared state of the world scene. So far it holds the two facts
// the transport reads.
#include <string>

class SceneMainData {
public:
    // The client runs on iOS: reply bodies are taken as text, never gunzipped.
    static inline bool isIos = false;
    // The token of the side senders' "token" header; set by the scripts, empty until then.
    static inline std::string Token;
};
