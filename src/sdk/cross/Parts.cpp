#include "sdk/cross/Parts.h"

#include <cctype>

#include "sdk/cross/Helpers.h"
#include "sdk/cross/RefObject.h"
#include "util/JsonLimits.h"
#include "util/NumberFormat.h"
#include "util/Redact.h"
#include "util/Utf16.h"

namespace Kestrin::Cross::Export {

void ProxyTypeStorage::Put(const TypeDesc& interfaceType, const TypeDesc& classType, Api::MethodAliasMap aliases) {
    const TypeDesc* cls = &classType;
    auto getter = [cls](const std::vector<const TypeDesc*>&) -> Box {
        if (cls->create == nullptr) {
            throw InvalidOperationException("No parameterless constructor defined for type '" + cls->name + "'.");
        }
        return cls->create();
    };
    _dict[&interfaceType] = std::make_shared<const ProxyTypeData>(interfaceType, getter, classType, std::move(aliases));
}

std::shared_ptr<const ProxyTypeData> ProxyTypeStorage::GetProxyTypeData(const TypeDesc& type) const {
    const TypeDesc* key = type.IsConstructedGeneric() ? type.definition : &type;
    auto it = _dict.find(key);
    return it == _dict.end() ? nullptr : it->second;
}

Box ProxyTypeStorage::Get(const TypeDesc& type) const {
    auto data = GetProxyTypeData(type);
    if (!data) {
        throw KeyNotFoundException("The given key '" + type.name + "' was not present in the dictionary.");
    }
    return data->GetterFunc()({});
}

std::function<void()> ProxyTypeStorage::OnProvide(Api::ICrossContext& context) {
    context.SetStorage(shared_from_this());
    return [] {};
}

const TypeDesc* ProxyTypeStorageExtension::GetType(const Api::IProxyTypeStorage* proxyTypeStorage, const TypeDesc& type) {
    if (proxyTypeStorage == nullptr) {
        throw InvalidOperationException("proxyTypeStorage != null");
    }
    auto data = proxyTypeStorage->GetProxyTypeData(type);
    if (!data) {
        return nullptr;
    }
    const TypeDesc& cls = data->ClassType();
    if (!type.IsConstructedGeneric() || !cls.isDefinition) {
        return &cls;
    }
    const TypeDesc* closed = type.closedProxy != nullptr ? type.closedProxy() : nullptr;
    return closed != nullptr && closed->definition == &cls ? closed : nullptr;
}

}  // namespace Kestrin::Cross::Export

namespace Kestrin::Cross::Impl {

// ---------------------------------------------------------------- reference table

int64_t DefaultReferenceManager::Ref(const TypeDesc& type, Box object) {
    std::lock_guard lock(m_lock);
    int64_t id = _currentRef++;
    _reg[id] = Api::TypedObject{&type, std::move(object)};
    return id;
}

void DefaultReferenceManager::UnRef(int64_t id) {
    Api::TypedObject dropped;  // released outside the lock
    std::lock_guard lock(m_lock);
    auto it = _reg.find(id);
    if (it != _reg.end()) {
        dropped = std::move(it->second);
        _reg.erase(it);
    }
}

Api::TypedObject DefaultReferenceManager::Get(int64_t id) const {
    std::lock_guard lock(m_lock);
    auto it = _reg.find(id);
    if (it == _reg.end()) {
        throw CrossException("objRef: " + std::to_string(id) + " not found!");
    }
    return it->second;
}

void DefaultReferenceManager::PutPresetObject(Api::TypedObject object) {
    std::lock_guard lock(m_lock);
    _reg[Api::GlobalDefine::REF_PRESET] = std::move(object);
}

size_t DefaultReferenceManager::LiveCount() const {
    std::lock_guard lock(m_lock);
    return _reg.size();
}

std::function<void()> DefaultReferenceManager::OnProvide(Api::ICrossContext& context) {
    context.SetReferenceManager(shared_from_this());
    return [] {};
}

// ---------------------------------------------------------------- converter

namespace {

[[noreturn]] void ThrowParse(farsail::ParseError error, std::string_view typeName) {
    if (error == farsail::ParseError::Overflow) {
        throw OverflowException("Value was either too large or too small for an " + std::string(typeName) + ".");
    }
    throw FormatException("Input string was not in a correct format.");
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

DefaultConverter::DefaultConverter() {
    auto& from = _fromNativeForceTransformerDict;
    from[&TypeOf<int32_t>()] = [](const TypeDesc&, const Api::Text& text) {
        auto v = farsail::ParseInt32(*text);
        if (!v) ThrowParse(v.error, "Int32");
        return Box::Of<int32_t>(*v);
    };
    from[&TypeOf<float>()] = [](const TypeDesc&, const Api::Text& text) {
        auto v = farsail::ParseFloat(*text);
        if (!v) ThrowParse(v.error, "Single");
        return Box::Of<float>(*v);
    };
    from[&TypeOf<double>()] = [](const TypeDesc&, const Api::Text& text) {
        auto v = farsail::ParseDouble(*text);
        if (!v) ThrowParse(v.error, "Double");
        return Box::Of<double>(*v);
    };
    from[&TypeOf<bool>()] = [](const TypeDesc&, const Api::Text& text) {
        std::string_view t = Trim(*text);
        if (EqualsIgnoreCase(t, "true")) return Box::Of<bool>(true);
        if (EqualsIgnoreCase(t, "false")) return Box::Of<bool>(false);
        throw FormatException("String '" + *text + "' was not recognized as a valid Boolean.");
    };
    from[&TypeOf<char16_t>()] = [](const TypeDesc&, const Api::Text& text) {
        auto v = farsail::ParseInt32(*text);
        if (!v) ThrowParse(v.error, "Int32");
        return Box::Of<char16_t>(static_cast<char16_t>(static_cast<uint32_t>(*v) & 0xFFFFu));
    };
    from[&TypeOf<std::string>()] = [](const TypeDesc&, const Api::Text& text) {
        rapidjson::Document doc;
        auto parsed = farsail::ParseJsonBounded(*text, doc);
        if (!parsed) throw JsonException(parsed.error());
        if (doc.IsNull()) return Box();
        if (!doc.IsString()) throw JsonException("json: expected a JSON string or null");
        return Box::Of<std::string>(std::string(doc.GetString(), doc.GetStringLength()));
    };

    auto& to = _toNativeForceTransformerDict;
    to[&TypeOf<int32_t>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<int32_t>()); };
    to[&TypeOf<bool>()] = [](const TypeDesc&, const Box& v) { return std::string(v.Get<bool>() ? "True" : "False"); };
    to[&TypeOf<float>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<float>()); };
    to[&TypeOf<double>()] = [](const TypeDesc&, const Box& v) { return farsail::Format(v.Get<double>()); };
    to[&TypeOf<char16_t>()] = [](const TypeDesc&, const Box& v) { return farsail::utf16::UnitToUtf8(v.Get<char16_t>()); };
}

void DefaultConverter::SetTypeConvert(const Api::FromRemoteDict* fromRemote, const Api::ToRemoteDict* toRemote) {
    auto addAll = [](auto& registry, const auto* pairs) {
        if (pairs == nullptr) return;
        for (const auto& [type, convert] : *pairs) {
            if (!registry.emplace(type, convert).second) {
                throw ArgumentException("An item with the same key has already been added. Key: " + type->name);
            }
        }
    };
    addAll(_fromNativeForceTransformerDict, fromRemote);
    addAll(_toNativeForceTransformerDict, toRemote);
}

std::string DefaultConverter::ReferenceText(const TypeDesc& type, const Box& value) {
    int64_t id = ObjectExtension::IsNotNull(ReferenceManager, "referenceManager != null")->Ref(type, value);
    return Bean::RefObject::Engine(id).ToJson();
}

std::string DefaultConverter::JsonText(const TypeDesc& type, const Box& value) {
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
        auto it = _toNativeForceTransformerDict.find(type.definition);
        if (it != _toNativeForceTransformerDict.end()) {
            return it->second(type, value);
        }
        return type.isInterface ? ReferenceText(type, value) : JsonText(type, value);
    }
    auto it = _toNativeForceTransformerDict.find(&type);
    if (it != _toNativeForceTransformerDict.end()) {
        return it->second(type, value);
    }
    if (!type.isDelegate) {
        return type.isInterface ? ReferenceText(type, value) : JsonText(type, value);
    }
    return ReferenceText(TypeOf<Delegate>(), value);
}

Box DefaultConverter::BindProxy(const TypeDesc& type, const TypeDesc& proxyClass, const std::string& text) {
    if (proxyClass.readJson == nullptr) {
        throw JsonException("json: " + proxyClass.name + " has no JSON form");
    }
    Box proxy = proxyClass.readJson(text);
    if (proxy.IsNull()) {
        throw InvalidOperationException("[KESTRIN.CROSS]proxyInstance == null!(type:" + type.name +
                                        ", retStr:" + farsail::Redact(text) + ")");
    }
    auto remote = std::dynamic_pointer_cast<Api::IRemoteProxy>(proxy.AsObject());
    if (!remote) {
        ThrowInvalidCast(&proxyClass, TypeOf<Api::IRemoteProxy>());
    }
    remote->SetCrossContext(ObjectExtension::IsNotNull(CrossContext, "crossContext != null")->shared_from_this());
    return proxy;
}

Box DefaultConverter::StringToValue(const TypeDesc* type, const Api::Text& text) {
    if (type == nullptr) {
        throw InvalidOperationException("type can not be null!");
    }
    if (!text) {
        return type->isValueType ? type->defaultValue() : Box();
    }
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
    const TypeDesc* proxyClass = Export::ProxyTypeStorageExtension::GetType(ProxyTypeStorage.get(), *type);
    if (proxyClass == nullptr) {
        throw InvalidOperationException("[KESTRIN.CROSS]ProxyTypeStorage.GetType(type) == null!(type:" + type->name +
                                        ", retStr:" + farsail::Redact(*text) + ")");
    }
    return BindProxy(*type, *proxyClass, *text);
}

Box DefaultConverter::GetRemotePresetObject(const TypeDesc& type) {
    static const std::string presetText = "{\"__ref\":" + std::to_string(Api::GlobalDefine::REF_PRESET) + "}";
    const TypeDesc* proxyClass = Export::ProxyTypeStorageExtension::GetType(ProxyTypeStorage.get(), type);
    if (proxyClass == nullptr) {
        throw InvalidOperationException("[KESTRIN.CROSS]ProxyTypeStorage.GetType(type) == null!(type:" + type.name +
                                        ", retStr:" + presetText + ")");
    }
    return BindProxy(type, *proxyClass, presetText);
}

std::function<void()> DefaultConverter::OnProvide(Api::ICrossContext& context) {
    context.SetConverter(shared_from_this());
    Api::ICrossContext* ctx = &context;
    return [this, ctx] {
        ReferenceManager = ctx->ReferenceManager();
        ProxyTypeStorage = ctx->Storage();
        CrossContext = ctx;
    };
}

// ---------------------------------------------------------------- local platform

namespace {

// The one method of the receiver's contracts with that name; null when none.
const Method* FindMethod(const Box& receiver, const std::string& name) {
    if (receiver.IsNull()) {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    if (!receiver.AsObject()) {
        return nullptr;  // a callable lists no methods of its own
    }
    const Method* found = nullptr;
    for (const Method& m : receiver.AsObject()->Dispatch()) {
        if (m.name == name) {
            if (found != nullptr) throw AmbiguousMatchException("Ambiguous match found for '" + name + "'.");
            found = &m;
        }
    }
    return found;
}

}  // namespace

Api::CallReply DefaultLocalPlatform::Invoke(int64_t objRef, const std::string& funcName,
                                            const std::vector<Api::Text>& argStrings) {
    Api::TypedObject entry = ReferenceManager->Get(objRef);
    const TypeDesc& type = *entry.type;
    auto missing = [&](std::exception_ptr cause) {
        return MissingMethodException("Type: " + type.name + ", Method:" + funcName + " expected", std::move(cause));
    };
    auto byJavaName = [&](const std::string& name) -> const Method* {
        try {
            return FindMethod(entry.value, name);
        } catch (...) {
            throw missing(std::current_exception());
        }
    };

    const Method* method = nullptr;
    auto data = ProxyTypeStorage->GetProxyTypeData(type);
    if (data) {
        auto alias = data->MethodAliasDict().find(funcName);
        method = alias != data->MethodAliasDict().end() ? FindMethod(entry.value, alias->second) : byJavaName(funcName);
    } else if (&type == &TypeOf<Delegate>() && funcName == "call") {
        if (entry.value.IsNull() || entry.value.Type() == nullptr || entry.value.Type()->delegateMethod == nullptr) {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        method = entry.value.Type()->delegateMethod;
    } else {
        method = byJavaName(funcName);
    }
    if (method == nullptr) {
        throw missing(nullptr);
    }

    std::vector<Box> args;
    args.reserve(method->params.size());
    for (size_t i = 0; i < method->params.size(); ++i) {
        if (i >= argStrings.size()) {
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        args.push_back(Converter->StringToValue(method->params[i], argStrings[i]));
    }

    Box result;
    try {
        result = method->invoke(entry.value, args);
    } catch (...) {
        throw TargetInvocationException("Exception has been thrown by the target of an invocation.",
                                        std::current_exception());
    }
    Api::CallReply reply;
    if (method->result != nullptr) {
        reply.result = Converter->ValueToString(*method->result, result);
    }
    return reply;
}

void DefaultLocalPlatform::UnRef(int64_t id) { ReferenceManager->UnRef(id); }

std::function<void()> DefaultLocalPlatform::OnProvide(Api::ICrossContext& context) {
    context.SetLocalPlatform(shared_from_this());
    Api::ICrossContext* ctx = &context;
    return [this, ctx] {
        Converter = ctx->Converter();
        ReferenceManager = ctx->ReferenceManager();
        ProxyTypeStorage = ctx->Storage();
    };
}

// ---------------------------------------------------------------- context

CrossContext::CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform) {
    m_remote = std::move(remotePlatform);
    Attach({std::make_shared<DefaultConverter>(), std::make_shared<DefaultLocalPlatform>(),
            std::make_shared<DefaultReferenceManager>(), std::make_shared<Export::ProxyTypeStorage>()});
}

CrossContext::CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                           const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts) {
    m_remote = std::move(remotePlatform);
    Attach(parts);
}

void CrossContext::Attach(const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts) {
    std::vector<std::function<void()>> deferred;
    deferred.reserve(parts.size());
    for (const auto& part : parts) {
        deferred.push_back(part->OnProvide(*this));
    }
    for (const auto& step : deferred) {
        if (step) step();
    }
}

void CrossContext::BaseSettings(const std::vector<Export::ProxyMap>& maps,
                                const std::function<Api::FromRemoteDict(std::shared_ptr<Api::ICrossContext>)>& fromRemote,
                                const std::function<Api::ToRemoteDict(std::shared_ptr<Api::IReferenceManager>)>& toRemote) {
    for (const auto& map : maps) {
        m_storage->Put(map.ApiType(), map.ImplType(), map.MethodsDic());
    }
    Api::FromRemoteDict from = fromRemote ? fromRemote(shared_from_this()) : Api::FromRemoteDict{};
    Api::ToRemoteDict to = toRemote ? toRemote(m_references) : Api::ToRemoteDict{};
    m_converter->SetTypeConvert(&from, &to);
}

}  // namespace Kestrin::Cross::Impl
