#pragma once
// MD5 of bytes as hexadecimal text, the one digest helper of the game code.
// Md5Stream takes the bytes in pieces (a body as it arrives) and gives the same text.
#include <memory>
#include <string>
#include <string_view>

namespace farsail {

enum class HexCase { Lower, Upper };

std::string Md5Hex(std::string_view bytes, HexCase hexCase = HexCase::Lower);

class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void Update(std::string_view bytes);
    // The digest of every byte given so far; the stream then starts over, empty.
    std::string FinishHex(HexCase hexCase = HexCase::Lower);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace farsail
