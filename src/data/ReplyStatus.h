#pragma once
// The reply status node TreeData.SerBack: the server writes State, Message, Log,
// IsFail, Id and RenderId with each stream that carries them; the request queue
// reads State after each reply, and the intake, after every stream that completes,
// takes the error to show and resets Id and Message. Nothing else resets the node,
// so State keeps the last status sent until a later stream sets it again.
#include <cstdint>
#include <string>

namespace TreeData {
class SerBack;
}

namespace farsail {

// What State tells the request queue.
enum class ReplyOutcome {
    Success,       // 1 or 7: the request's callback runs
    Relogin,       // 8: the client must log in again
    ForcedUpdate,  // 9: the store update dialog
    Other,         // anything else: no callback, the input locks are released
};

ReplyOutcome ReplyOutcomeOf(std::int32_t state);

// The error a completed stream leaves for the player: a row of the error message
// table when Id is not 0, otherwise the server's own text when not empty.
struct ReplyNotice {
    std::int32_t errorId = 0;  // row key of the error message table; 0 for none
    std::string message;       // server text, shown when errorId is 0
    bool Empty() const { return errorId == 0 && message.empty(); }
};

// Takes the notice of a completed stream and resets the node: Id to 0 when it was
// set, Message to "" in every case; State, Log, IsFail and RenderId stay.
ReplyNotice TakeReplyNotice(TreeData::SerBack& serBack);

}  // namespace farsail
