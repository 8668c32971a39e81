/*
 * Turns assets into MessagePack bytes and back, wrapped in a three-element array of magic, tag and
 * payload. Encode packs the envelope and lets the callback add the payload to the same Writer.
 * Decode first walks the raw bytes with BoundsCheck, and only when that passes does it unpack them
 * and hand the callback a Node over the payload. Nodes are light pointers into the unpacked tree,
 * linked to their parents so that a failure can name its place. Such failures travel as
 * DecodeError and leave Decode as an Error.
 */
#include "platform/base/AssetCodec.h"

#include <bit>
#include <limits>

#include <msgpack.hpp>

#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"

namespace farsail::asset {
namespace {

constexpr std::string_view kMagic = "fsa1";

std::string CountText(uint64_t value) {
    return farsail::Format(value);
}

// One pass over the raw bytes that builds nothing: nesting depth, and every
// claimed count and length against what the input can still hold (each element
// takes at least one byte).
class BoundsCheck : public msgpack::null_visitor {
public:
    explicit BoundsCheck(size_t total) : m_total(total) {}

    bool visit_nil() { return Take(1); }
    bool visit_boolean(bool) { return Take(1); }
    bool visit_positive_integer(uint64_t) { return Take(1); }
    bool visit_negative_integer(int64_t) { return Take(1); }
    bool visit_float32(float) { return Take(1); }
    bool visit_float64(double) { return Take(1); }
    // The sum is made in 64 bits: a claimed size of 4294967295 plus 1 would wrap to 0 in 32 bits
    // and count as nothing.
    bool visit_str(const char*, uint32_t size) { return Take(1 + uint64_t{size}); }
    bool visit_bin(const char*, uint32_t size) { return Take(1 + uint64_t{size}); }
    bool visit_ext(const char*, uint32_t size) { return Take(1 + uint64_t{size}); }
    bool start_array(uint32_t count) { return Open(count); }
    bool start_map(uint32_t pairs) { return Open(uint64_t{pairs} * 2); }
    bool start_array_item() { return Element(); }
    bool start_map_key() { return Element(); }
    bool start_map_value() { return Element(); }
    bool end_array() { return Close(); }
    bool end_map() { return Close(); }
    void parse_error(size_t, size_t) { m_why = "malformed data"; }
    void insufficient_bytes(size_t, size_t) { m_why = "truncated data"; }

    const std::string& Why() const { return m_why; }

private:
    // m_consumed is a lower bound, since a header counts as one byte even when it takes more.
    // Well-formed input is therefore not refused by the count.
    bool Take(uint64_t bytes) {
        m_consumed += bytes;
        return Fits();
    }
    // The outermost array or map has depth 1. Elements are charged up front: an array claiming
    // 1000 elements in a 10-byte input gives 1 + 1000 > 10 and fails at its header, before any
    // element is read.
    bool Open(uint64_t elements) {
        if (++m_depth > limits::kMaxAssetDepth) {
            m_why = "nested deeper than " + CountText(limits::kMaxAssetDepth);
            return false;
        }
        m_pending += elements;
        return Take(1);
    }
    // Runs before the element itself is visited, which moves it from m_pending to m_consumed. For
    // [1, 2] in 3 bytes the sum starts as 1 + 2 and stays 3 to the end.
    bool Element() {
        --m_pending;
        return true;
    }
    bool Close() {
        --m_depth;
        return true;
    }
    bool Fits() {
        if (m_consumed + m_pending > m_total) {
            m_why = "a count or length exceeds the remaining input";
            return false;
        }
        return true;
    }

    uint64_t m_total;
    uint64_t m_consumed = 0;
    uint64_t m_pending = 0;
    size_t m_depth = 0;
    std::string m_why;
};

const msgpack::object& Obj(const void* p) {
    return *static_cast<const msgpack::object*>(p);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

struct Writer::Impl {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer{buffer};
};

Writer::Writer() : m_impl(std::make_unique<Impl>()) {}
Writer::~Writer() = default;

void Writer::Nil() {
    m_impl->packer.pack_nil();
}
void Writer::Bool(bool value) {
    value ? m_impl->packer.pack_true() : m_impl->packer.pack_false();
}
void Writer::Int(int64_t value) {
    // pack_int64 picks the shortest encoding and stores values from 0 up as unsigned, which is why
    // Node::Int64 accepts two types.
    m_impl->packer.pack_int64(value);
}
// Written by hand: the packer stores floats without a fraction as integers, and a
// record's field must keep its kind.
void Writer::Float(float value) {
    // The marker byte is followed by the value in big-endian order: 1.0f has the bits 3f800000 and
    // becomes ca 3f 80 00 00.
    uint32_t bits = std::bit_cast<uint32_t>(value);
    char raw[5] = {'\xca', static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                   static_cast<char>(bits >> 8), static_cast<char>(bits)};
    m_impl->buffer.write(raw, sizeof raw);
}

void Writer::Double(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    char raw[9] = {'\xcb'};
    for (int i = 0; i < 8; ++i) {
        raw[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
    }
    m_impl->buffer.write(raw, sizeof raw);
}

void Writer::Str(std::string_view value) {
    // Without this check the casts below would cut the size: a text of 4294967297 bytes would be
    // written with length 1.
    if (value.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("text too long for an asset");
    }
    m_impl->packer.pack_str(static_cast<uint32_t>(value.size()));
    m_impl->packer.pack_str_body(value.data(), static_cast<uint32_t>(value.size()));
}

void Writer::Bin(const std::vector<uint8_t>& value) {
    if (value.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("byte block too long for an asset");
    }
    m_impl->packer.pack_bin(static_cast<uint32_t>(value.size()));
    m_impl->packer.pack_bin_body(reinterpret_cast<const char*>(value.data()),
                                 static_cast<uint32_t>(value.size()));
}

void Writer::Array(size_t count) {
    if (count > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("list too long for an asset");
    }
    m_impl->packer.pack_array(static_cast<uint32_t>(count));
}

void Writer::Map(size_t count) {
    if (count > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("map too large for an asset");
    }
    m_impl->packer.pack_map(static_cast<uint32_t>(count));
}

// Copies the bytes out and empties the buffer, so a second call right after returns an empty
// string.
std::string Writer::Take() {
    std::string out(m_impl->buffer.data(), m_impl->buffer.size());
    m_impl->buffer.clear();
    return out;
}

// ---- Node -----------------------------------------------------------------------------------

Node::Node(const void* object, std::string_view name) : Node(object, nullptr, Step::Root, 0, name) {}

Node::Node(const void* object, const Node* parent, Step step, size_t index, std::string_view name)
    : m_object(object), m_parent(parent), m_step(step), m_index(index), m_name(name) {}

std::string Node::Context() const {
    // The recursion puts the outermost step first. For the third entry of a map at a root named T,
    // a bad key reads "T{key 2}" and a bad value "T{2}".
    std::string out = m_parent ? m_parent->Context() : std::string();
    switch (m_step) {
        case Step::Root:
            out.append(m_name);
            break;
        case Step::Index:
            out.append("[").append(CountText(m_index)).append("]");
            break;
        case Step::Field:
            out.append(".").append(m_name);
            break;
        case Step::Key:
            out.append("{key ").append(CountText(m_index)).append("}");
            break;
        case Step::Value:
            out.append("{").append(CountText(m_index)).append("}");
            break;
    }
    return out;
}

void Node::Fail(std::string_view what) const {
    throw DecodeError(Context() + ": " + std::string(what));
}

bool Node::IsNil() const {
    return Obj(m_object).type == msgpack::type::NIL;
}

bool Node::Bool() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::BOOLEAN) {
        Fail("expected true or false");
    }
    return o.via.boolean;
}

int64_t Node::Int64() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail("integer out of range");
        }
        return static_cast<int64_t>(o.via.u64);
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        return o.via.i64;
    }
    Fail("expected an integer");
}

int32_t Node::Int32() const {
    int64_t value = Int64();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        Fail("integer out of 32-bit range");
    }
    return static_cast<int32_t>(value);
}

double Node::Double() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::FLOAT32 && o.type != msgpack::type::FLOAT64) {
        Fail("expected a number with a fraction");
    }
    // msgpack widens a 32-bit float to double on unpacking, so f64 serves both kinds. An integer
    // such as 3 is refused.
    return o.via.f64;
}

float Node::Float() const {
    const msgpack::object& o = Obj(m_object);
    // A 64-bit value is refused rather than rounded, so the narrowing below gives back the float
    // that was stored.
    if (o.type != msgpack::type::FLOAT32) {
        Fail("expected a 32-bit float");
    }
    return static_cast<float>(o.via.f64);
}

std::string Node::Str() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::STR) {
        Fail("expected a text");
    }
    return std::string(o.via.str.ptr, o.via.str.size);
}

std::vector<uint8_t> Node::Bin() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::BIN) {
        Fail("expected bytes");
    }
    const auto* p = reinterpret_cast<const uint8_t*>(o.via.bin.ptr);
    return std::vector<uint8_t>(p, p + o.via.bin.size);
}

size_t Node::ArraySize() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::ARRAY) {
        Fail("expected a list");
    }
    return o.via.array.size;
}

Node Node::At(size_t index) const {
    if (index >= ArraySize()) {
        Fail("index " + CountText(index) + " out of range");
    }
    return Node(&Obj(m_object).via.array.ptr[index], this, Step::Index, index, {});
}

void Node::ExpectFields(size_t count) const {
    size_t size = ArraySize();
    if (size != count) {
        Fail("expected " + CountText(count) + " fields, found " + CountText(size));
    }
}

Node Node::Field(size_t index, std::string_view name) const {
    if (index >= ArraySize()) {
        // Raised on the record, since a missing field has no Node of its own: the text reads like
        // "T: missing field name".
        Fail("missing field " + std::string(name));
    }
    return Node(&Obj(m_object).via.array.ptr[index], this, Step::Field, index, name);
}

size_t Node::MapSize() const {
    const msgpack::object& o = Obj(m_object);
    if (o.type != msgpack::type::MAP) {
        Fail("expected a map");
    }
    return o.via.map.size;
}

// Entries come in stored order, and a repeated key shows up as a separate entry, so a caller that
// needs unique keys must check.
Node Node::Key(size_t index) const {
    if (index >= MapSize()) {
        Fail("entry " + CountText(index) + " out of range");
    }
    return Node(&Obj(m_object).via.map.ptr[index].key, this, Step::Key, index, {});
}

Node Node::Value(size_t index) const {
    if (index >= MapSize()) {
        Fail("entry " + CountText(index) + " out of range");
    }
    return Node(&Obj(m_object).via.map.ptr[index].val, this, Step::Value, index, {});
}

// ---- envelope -------------------------------------------------------------------------------

std::string Encode(std::string_view tag, const std::function<void(Writer&)>& payload) {
    Writer writer;
    writer.Array(3);
    writer.Str(kMagic);
    writer.Str(tag);
    // The callback must write exactly one value. With none or two, Decode refuses the result,
    // since the array header promises three elements.
    payload(writer);
    return writer.Take();
}

Result<void> Decode(std::string_view bytes, std::string_view tag,
                    const std::function<void(const Node&)>& payload) {
    if (bytes.size() > limits::kMaxAssetBytes) {
        return Error{"asset of " + CountText(bytes.size()) + " bytes exceeds the limit of " +
                     CountText(limits::kMaxAssetBytes)};
    }
    if (bytes.empty()) {
        return Error{"empty asset"};
    }
    BoundsCheck check(bytes.size());
    size_t offset = 0;
    if (!msgpack::parse(bytes.data(), bytes.size(), offset, check)) {
        return Error{check.Why().empty() ? std::string("malformed data") : check.Why()};
    }
    // parse stops after one complete value and still succeeds, so leftover bytes show only in
    // offset.
    if (offset != bytes.size()) {
        return Error{"trailing bytes after the asset"};
    }
    try {
        const size_t n = bytes.size();
        // BoundsCheck has already held the counts and lengths to n. The depth limit is one looser
        // than its own, so a depth refusal comes from that pass with its clearer text.
        msgpack::unpack_limit limit(n, n, n, n, n, limits::kMaxAssetDepth + 1);
        size_t off = 0;
        // The handle owns the tree that the Nodes below point into, so the callback must not keep
        // a Node past its call.
        msgpack::object_handle handle =
            msgpack::unpack(bytes.data(), bytes.size(), off, nullptr, nullptr, limit);
        Node root(&handle.get(), tag);
        // The size test comes first so that At(0) exists. A nil first element gives this message,
        // while a root or first element of another wrong kind throws from Node and ends in the
        // catch below.
        if (root.ArraySize() != 3 || root.At(0).IsNil() || root.At(0).Str() != kMagic) {
            return Error{"not an asset file"};
        }
        std::string found = root.At(1).Str();
        if (found != tag) {
            return Error{"holds a " + found + ", not a " + std::string(tag)};
        }
        // A fresh root instead of root.At(2), so places read "T.field" and not "T[2].field".
        payload(Node(&handle.get().via.array.ptr[2], tag));
    } catch (const DecodeError& e) {
        // DecodeError is caught first because it is a std::exception too, and its text already
        // names the place. Values the callback stored before the throw are not undone.
        return Error{e.what()};
    } catch (const std::exception& e) {
        return Error{std::string("malformed data: ") + e.what()};
    }
    return Ok();
}

}  // namespace farsail::asset
