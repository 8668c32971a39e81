#pragma once
// TalkTabData: one dialogue of a story's talk table.
class TalkTabData {
public:
    TalkTabData() = default;
};
