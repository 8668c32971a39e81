#pragma once
// Encoding of the serialised build-time assets.
//
// An asset file is one MessagePack value: the array ["fsa1", tag, payload], where
// tag names the asset class and payload is written by that class's own packer.
// Reading is fixed per class: the expected tag comes from the reader, never a
// type name from the data. Before any value is built, the bytes are checked in
// one pass: at most limits::kMaxAssetBytes, one value spanning the whole input,
// nesting at most limits::kMaxAssetDepth, and every count and length bounded by
// the input that remains, so truncated or hostile data is refused cheaply.
//
// A class T takes part through AssetCodec<T>, which by default calls
//     static constexpr std::string_view kAssetTag;
//     void PackAsset(farsail::asset::Writer&) const;
//     void UnpackAsset(const farsail::asset::Node&);   // throws DecodeError
// and may be specialised for types that cannot have members (maps of rows).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace farsail::asset {

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Nil();
    void Bool(bool value);
    void Int(int64_t value);
    void Float(float value);
    void Double(double value);
    void Str(std::string_view value);
    void Bin(const std::vector<uint8_t>& value);
    // Followed by `count` values (a record's fields are an array in declaration order).
    void Array(size_t count);
    // Followed by `count` key-value pairs.
    void Map(size_t count);

    std::string Take();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A read-only view of one decoded value; every accessor checks the kind and the
// range and throws DecodeError naming the value's place in the asset
// ("SkillAsset.steps[3].name"). A Node refers to the Node it came from to build
// that text, so it must not outlive it, and field names must be literals.
class Node {
public:
    // The root of a payload; `name` (a literal or the tag) starts the place texts.
    Node(const void* object, std::string_view name);

    std::string Context() const;
    bool IsNil() const;
    bool Bool() const;
    int32_t Int32() const;
    int64_t Int64() const;
    float Float() const;
    double Double() const;
    std::string Str() const;
    std::vector<uint8_t> Bin() const;

    size_t ArraySize() const;
    Node At(size_t index) const;
    // A record: an array of exactly `count` fields; then Field(i, name) reads field i.
    void ExpectFields(size_t count) const;
    Node Field(size_t index, std::string_view name) const;

    size_t MapSize() const;
    Node Key(size_t index) const;
    Node Value(size_t index) const;

private:
    enum class Step : uint8_t { Root, Index, Field, Key, Value };
    Node(const void* object, const Node* parent, Step step, size_t index, std::string_view name);
    [[noreturn]] void Fail(std::string_view what) const;

    const void* m_object;
    const Node* m_parent;
    Step m_step;
    size_t m_index;
    std::string_view m_name;
};

// The envelope around a class's payload.
std::string Encode(std::string_view tag, const std::function<void(Writer&)>& payload);
Result<void> Decode(std::string_view bytes, std::string_view tag,
                    const std::function<void(const Node&)>& payload);

}  // namespace farsail::asset

namespace farsail {

template <typename T>
struct AssetCodec {
    static constexpr std::string_view Tag() { return T::kAssetTag; }
    static void Pack(asset::Writer& writer, const T& value) { value.PackAsset(writer); }
    static void Unpack(const asset::Node& node, T& value) { value.UnpackAsset(node); }
};

}  // namespace farsail
