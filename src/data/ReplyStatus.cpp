/*
 * Maps the server's status number to an outcome and takes the pending error out of the reply node,
 * so it is reported once.
 */
#include "data/ReplyStatus.h"

#include "data/generated/TreeData_SerBack.gen.h"

namespace farsail {

ReplyOutcome ReplyOutcomeOf(std::int32_t state) {
    switch (state) {
        case 1:
        case 7:
            return ReplyOutcome::Success;
        case 8:
            return ReplyOutcome::Relogin;
        case 9:
            return ReplyOutcome::ForcedUpdate;
        default:
            return ReplyOutcome::Other;
    }
}

ReplyNotice TakeReplyNotice(TreeData::SerBack& serBack) {
    ReplyNotice notice;
    // An id wins over the text: with both set, the notice carries only the id and the reset below
    // drops the text.
    if (serBack.Id() != 0) {
        notice.errorId = serBack.Id();
        serBack.Id(0);
    } else {
        notice.message = serBack.Message();
    }
    serBack.Message("");
    return notice;
}

}  // namespace farsail
