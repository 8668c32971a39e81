/*
 * Turns values into the texts that cross the language border and back. Both directions first look
 * for a converter registered for the type, and otherwise choose by the kind of type: interfaces
 * travel as reference ids, other types as JSON, and plain delegates go out as references too. An
 * interface coming in becomes a proxy object bound to the call context. OnProvide and the step it
 * returns must have run before references or proxies can be handled, and SetTypeConvert adds
 * further converters to the built-in ones.
 */
#include "sdk/cross/DefaultConverter.h"

#include <cctype>

#include "platform/base/Json.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/Utf16.h"
#include "sdk/cross/Helpers.h"
#include "sdk/cross/ProxyTypeStorage.h"
#include "sdk/cross/RefObject.h"

namespace Kestrin::Cross::Impl {

namespace {

// Overflow gets its own exception type; every other parser error is reported as a format error.
[[noreturn]] void ThrowParse(farsail::ParseError error, std::string_view typeName) {
    if (error == farsail::ParseError::Overflow) {
        throw OverflowException("Value was either too large or too small for an " + std::string(typeName) +
                                ".");
    }
    throw FormatException("Input string was not in a correct format.");
}

std::string_view Trim(std::string_view text) {
    // Covers the space and the codes from tab to carriage return. The result is a view into the
    // caller's text, so that text must outlive it.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The parsed value, or the parser's error raised.
template <class T>
T Parsed(const farsail::ParseResult<T>& parsed, std::string_view typeName) {
    if (!parsed) {
        ThrowParse(parsed.error, typeName);
    }
    return *parsed;
}

}  // namespace

// Converters are keyed by the address of the type descriptor, so a type is found only through the
// one object TypeOf returns for it. The readers dereference the text unchecked, because
// StringToValue has dealt with null texts before it calls them.
DefaultConverter::DefaultConverter() {
    auto& from = _fromNativeForceTransformerDict;
    from[&TypeOf<int32_t>()] = [](const TypeDesc&, const Api::Text& text) {
        return Box::Of<int32_t>(Parsed(farsail::ParseInt32(*text), "Int32"));
    };
    from[&TypeOf<float>()] = [](const TypeDesc&, const Api::Text& text) {
        return Box::Of<float>(Parsed(farsail::ParseFloat(*text), "Single"));
    };
    from[&TypeOf<double>()] = [](const TypeDesc&, const Api::Text& text) {
        return Box::Of<double>(Parsed(farsail::ParseDouble(*text), "Double"));
    };
    from[&TypeOf<bool>()] = [](const TypeDesc&, const Api::Text& text) {
        // " TRUE " reads as true, while "1" or an empty text raises the format error.
        std::string_view t = Trim(*text);
        if (EqualsIgnoreCase(t, "true"))
            return Box::Of<bool>(true);
        if (EqualsIgnoreCase(t, "false"))
            return Box::Of<bool>(false);
        throw FormatException("String '" + *text + "' was not recognized as a valid Boolean.");
    };
    from[&TypeOf<char16_t>()] = [](const TypeDesc&, const Api::Text& text) {
        int32_t code = Parsed(farsail::ParseInt32(*text), "Int32");
        // The text is a decimal code and only its low 16 bits count: "65" gives 'A', and so does
        // "65601", which is 0x10041.
        return Box::Of<char16_t>(static_cast<char16_t>(static_cast<uint32_t>(code) & 0xFFFFu));
    };
    from[&TypeOf<std::string>()] = [](const TypeDesc&, const Api::Text& text) {
        rapidjson::Document doc;
        // The text is JSON, so the quotes are part of it: "hi" in quotes gives hi, the word null
        // gives a null box, and a number such as 5 is refused.
        auto parsed = farsail::ParseJsonBounded(*text, doc);
        if (!parsed)
            throw JsonException(parsed.error());
        if (doc.IsNull())
            return Box();
        if (!doc.IsString())
            throw JsonException("json: expected a JSON string or null");
        return Box::Of<std::string>(std::string(doc.GetString(), doc.GetStringLength()));
    };

    auto& to = _toNativeForceTransformerDict;
    to[&TypeOf<int32_t>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<int32_t>()); };
    to[&TypeOf<bool>()] = [](const TypeDesc&, const Box& v) {
        // Written with a capital letter; the reader above ignores case, so the text reads back as
        // the same value.
        return std::string(v.Get<bool>() ? "True" : "False");
    };
    to[&TypeOf<float>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<float>()); };
    to[&TypeOf<double>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<double>()); };
    to[&TypeOf<char16_t>()] = [](const TypeDesc&, const Box& v) {
        return farsail::utf16::UnitToUtf8(v.Get<char16_t>());
    };
}

void DefaultConverter::SetTypeConvert(const Api::FromRemoteDict* fromRemote,
                                      const Api::ToRemoteDict* toRemote) {
    auto addAll = [](auto& registry, const auto* pairs) {
        if (pairs == nullptr)
            return;
        for (const auto& [type, convert] : *pairs) {
            // emplace does not overwrite, so a second converter for a type is an error, and that
            // includes the types built in by the constructor. Pairs added before the clash stay
            // registered.
            if (!registry.emplace(type, convert).second) {
                throw ArgumentException("An item with the same key has already been added. Key: " +
                                        type->name);
            }
        }
    };
    addAll(_fromNativeForceTransformerDict, fromRemote);
    addAll(_toNativeForceTransformerDict, toRemote);
}

std::string DefaultConverter::ReferenceText(const TypeDesc& type, const Box& value) {
    // Registers the object under the given type and sends only its id. ReferenceManager is filled
    // by the step from OnProvide, so this cannot work earlier.
    int64_t id = ObjectExtension::IsNotNull(ReferenceManager, "referenceManager != null")->Ref(type, value);
    return Bean::RefObject::Engine(id).ToJson();
}

std::string DefaultConverter::JsonText(const TypeDesc& type, const Box& value) {
    // Comes before the writer test, so a null of a reference type is sent as null even when its
    // type has no JSON writer.
    if (value.IsNull() && !type.isValueType) {
        return "null";
    }
    if (type.writeJson == nullptr) {
        throw JsonException("json: " + type.name + " has no JSON form");
    }
    return type.writeJson(value);
}

std::string DefaultConverter::ValueToString(const TypeDesc& type, const Box& value) {
    if (type.IsConstructedGeneric()) {
        // A constructed generic is looked up by its open definition, so one converter serves every
        // set of type arguments; it still receives the exact type and can tell them apart.
        auto it = _toNativeForceTransformerDict.find(type.definition);
        if (it != _toNativeForceTransformerDict.end()) {
            return it->second(type, value);
        }
        return type.isInterface ? ReferenceText(type, value) : JsonText(type, value);
    }
    auto it = _toNativeForceTransformerDict.find(&type);
    // A registered converter wins over the kind of type, so an interface that has one is not sent
    // as a reference.
    if (it != _toNativeForceTransformerDict.end()) {
        return it->second(type, value);
    }
    if (!type.isDelegate) {
        return type.isInterface ? ReferenceText(type, value) : JsonText(type, value);
    }
    // Delegates are registered under the common Delegate type, not under their own.
    return ReferenceText(TypeOf<Delegate>(), value);
}

Box DefaultConverter::BindProxy(const TypeDesc& type, const TypeDesc& proxyClass, const std::string& text) {
    if (proxyClass.readJson == nullptr) {
        throw JsonException("json: " + proxyClass.name + " has no JSON form");
    }
    // The proxy class reads its own fields from the JSON text, such as {"__ref":5}. The text null
    // gives no proxy and is raised as an error, with the text redacted in the message.
    Box proxy = proxyClass.readJson(text);
    if (proxy.IsNull()) {
        throw InvalidOperationException("[KESTRIN.CROSS]proxyInstance == null!(type:" + type.name +
                                        ", retStr:" + farsail::Redact(text) + ")");
    }
    auto remote = std::dynamic_pointer_cast<Api::IRemoteProxy>(proxy.AsObject());
    if (!remote) {
        ThrowInvalidCast(&proxyClass, TypeOf<Api::IRemoteProxy>());
    }
    // A proxy has no context until this point, so it must be set before the proxy is handed out.
    // shared_from_this requires the context to be owned by a shared_ptr.
    remote->SetCrossContext(
        ObjectExtension::IsNotNull(CrossContext, "crossContext != null")->shared_from_this());
    return proxy;
}

Box DefaultConverter::StringToValue(const TypeDesc* type, const Api::Text& text) {
    if (type == nullptr) {
        throw InvalidOperationException("type can not be null!");
    }
    if (!text) {
        // A null text means the default for a value type, such as 0 for an int, and a null box for
        // the others.
        return type->isValueType ? type->defaultValue() : Box();
    }
    // The same key rule as in ValueToString: a constructed generic goes by its definition, and the
    // converter gets the exact type.
    auto it = _fromNativeForceTransformerDict.find(type->IsConstructedGeneric() ? type->definition : type);
    if (it != _fromNativeForceTransformerDict.end()) {
        return it->second(*type, text);
    }
    if (!type->isInterface) {
        if (type->readJson == nullptr) {
            throw JsonException("json: " + type->name + " has no JSON form");
        }
        return type->readJson(*text);
    }
    // Only interfaces without a converter get here; the registry names the class that stands in
    // for them.
    const TypeDesc* proxyClass = Export::ProxyTypeStorageExtension::GetType(ProxyTypeStorage.get(), *type);
    if (proxyClass == nullptr) {
        throw InvalidOperationException("[KESTRIN.CROSS]ProxyTypeStorage.GetType(type) == null!(type:" +
                                        type->name + ", retStr:" + farsail::Redact(*text) + ")");
    }
    return BindProxy(*type, *proxyClass, *text);
}

Box DefaultConverter::GetRemotePresetObject(const TypeDesc& type) {
    // Built once, as {"__ref":-1}. The preset id is known on both sides, so the proxy is made
    // locally without a call to Java.
    static const std::string presetText = "{\"__ref\":" + std::to_string(Api::GlobalDefine::REF_PRESET) + "}";
    const TypeDesc* proxyClass = Export::ProxyTypeStorageExtension::GetType(ProxyTypeStorage.get(), type);
    if (proxyClass == nullptr) {
        throw InvalidOperationException("[KESTRIN.CROSS]ProxyTypeStorage.GetType(type) == null!(type:" +
                                        type.name + ", retStr:" + presetText + ")");
    }
    return BindProxy(type, *proxyClass, presetText);
}

std::function<void()> DefaultConverter::OnProvide(Api::ICrossContext& context) {
    // Only the registration happens now. In the default order the converter comes first, so the
    // reference table and the registry are not in the context yet and are fetched in the returned
    // step.
    context.SetConverter(shared_from_this());
    Api::ICrossContext* ctx = &context;
    return [this, ctx] {
        ReferenceManager = ctx->ReferenceManager();
        ProxyTypeStorage = ctx->Storage();
        // Kept as a bare pointer: the context owns the converter, so a shared pointer back would
        // keep both alive forever.
        CrossContext = ctx;
    };
}

}  // namespace Kestrin::Cross::Impl
