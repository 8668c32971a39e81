/*
 * Holds the non-template support for descriptors, boxes and dispatch tables. The throw helpers
 * turn failed casts, bad JSON and null receivers into the layer's exceptions. The detail functions
 * supply names, shared generic definitions and the JSON object conversions that MakeDesc puts into
 * descriptors.
 */
#include "sdk/cross/TypeDesc.h"

namespace Kestrin::Cross {

const DispatchTable& Object::Dispatch() const {
    // One static empty table serves all callers, so the returned reference stays valid.
    static const DispatchTable none;
    return none;
}

void ThrowInvalidCast(const TypeDesc* from, const TypeDesc& to) {
    throw InvalidCastException("Unable to cast object of type '" +
                               (from != nullptr ? from->name : std::string("?")) + "' to type '" + to.name +
                               "'.");
}

void ThrowJson(const std::string& message) {
    throw JsonException(message);
}

// Rows keep the argument order and duplicates stay, so a method listed in two tables appears
// twice.
DispatchTable MergeTables(std::initializer_list<const DispatchTable*> tables) {
    DispatchTable merged;
    for (const DispatchTable* table : tables) {
        merged.insert(merged.end(), table->begin(), table->end());
    }
    return merged;
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) {
        return "null";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        // Reached when the thrown object does not derive from std::exception.
        return "unknown exception";
    }
}

namespace detail {

void ThrowNullReceiver() {
    throw NullReferenceException("Object reference not set to an instance of an object.");
}

// Head G with System.String and System.Int32 gives G[System.String,System.Int32].
std::string JoinNames(std::string_view head, const std::vector<const TypeDesc*>& args) {
    std::string name(head);
    name += '[';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            name += ',';
        name += args[i]->name;
    }
    name += ']';
    return name;
}

std::string WriteJsonObject(const Box& value) {
    // A null box yields a default JsonObject, so it is written as {}.
    return value.Get<JsonObject>().text;
}

Box ReadJsonObject(std::string_view text) {
    rapidjson::Document doc;
    auto parsed = farsail::ParseJsonBounded(text, doc);
    if (!parsed)
        ThrowJson(parsed.error());
    // JSON null becomes a default box, which has no type either; arrays and scalars are errors.
    if (doc.IsNull())
        return Box();
    if (!doc.IsObject())
        ThrowJson("json: expected an object");
    // Writing the parsed document back drops the whitespace between tokens: { "a": 1 } is stored
    // as {"a":1}.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return Box::Of(JsonObject{std::string(buffer.GetString(), buffer.GetSize())});
}

TypeDesc MakeDefinition(std::string name) {
    TypeDesc d;
    d.name = std::move(name);
    d.isDefinition = true;
    return d;
}

const TypeDesc& ListDefinition() {
    // Definitions are compared by address, so each must be a single static object.
    static const TypeDesc desc = MakeDefinition("System.Collections.Generic.List`1");
    return desc;
}

const TypeDesc& DictionaryDefinition() {
    static const TypeDesc desc = MakeDefinition("System.Collections.Generic.Dictionary`2");
    return desc;
}

}  // namespace detail

}  // namespace Kestrin::Cross
