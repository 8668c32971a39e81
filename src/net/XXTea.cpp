/*
 * Encrypt2 packs data and key into little-endian words, adds the byte count to the data, has
 * Encrypt scramble the words in place and writes them back as bytes.
 */
#include "net/XXTea.h"

#include "boot/BuildSettings.h"

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

std::vector<uint32_t> PackWords(std::string_view bytes) {
    std::vector<uint32_t> words((bytes.size() + 3) / 4, 0u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    }
    return words;
}

}  // namespace

void XXTea::Encrypt(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& key) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    // Short inputs get more cycles: 2 words give 6 + 26 = 32, more than 52 words give 6.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        // The order matters: z carries the new value of the word just written, and at the last p
        // the index wraps, so y is the already updated v[0].
        for (size_t p = 0; p < n; ++p) {
            const uint32_t y = v[(p + 1) % n];
            const uint32_t mx =
                (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            z = v[p] += mx;
        }
    } while (--rounds != 0);
}

std::string XXTea::Encrypt2(std::string_view Target, std::string_view Key) {
    if (Key.empty()) {
        Key = farsail::build::kXXTeaDefaultKey;
    }
    if (Target.empty()) {
        return std::string();
    }
    std::vector<uint32_t> data = PackWords(Target);
    // With this word even one byte of data makes two words, so Encrypt does not take its early
    // return.
    data.push_back(static_cast<uint32_t>(Target.size()));
    std::vector<uint32_t> keyWords = PackWords(Key);
    std::array<uint32_t, 4> key{};
    for (size_t i = 0; i < key.size() && i < keyWords.size(); ++i) {
        key[i] = keyWords[i];
    }
    Encrypt(data, key);
    std::string out(data.size() * 4, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        for (size_t b = 0; b < 4; ++b) {
            out[i * 4 + b] = static_cast<char>((data[i] >> (8 * b)) & 0xFFu);
        }
    }
    return out;
}
