#pragma once
// GameProcess: the application's lifecycle owner. So far it offers the re-login
// entry that the transport calls; the reset work itself (push channel, queue,
// scheduler, the scripts' return to the first scene) comes with the lifecycle.
// Until then ReLogin writes its log line and counts the call.
class GameProcess {
public:
    static void ReLogin();

    // Calls of ReLogin since the start (or the last Clear).
    static inline int reLoginCalls = 0;
    static void Clear() { reLoginCalls = 0; }
};
