#include "sdk/cross/DefaultLocalPlatform.h"

namespace Kestrin::Cross::Impl {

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
            if (found != nullptr)
                throw AmbiguousMatchException("Ambiguous match found for '" + name + "'.");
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
        return MissingMethodException("Type: " + type.name + ", Method:" + funcName + " expected",
                                      std::move(cause));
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
        method = alias != data->MethodAliasDict().end() ? FindMethod(entry.value, alias->second)
                                                        : byJavaName(funcName);
    } else if (&type == &TypeOf<Delegate>() && funcName == "call") {
        if (entry.value.IsNull() || entry.value.Type() == nullptr ||
            entry.value.Type()->delegateMethod == nullptr) {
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

void DefaultLocalPlatform::UnRef(int64_t id) {
    ReferenceManager->UnRef(id);
}

std::function<void()> DefaultLocalPlatform::OnProvide(Api::ICrossContext& context) {
    context.SetLocalPlatform(shared_from_this());
    Api::ICrossContext* ctx = &context;
    return [this, ctx] {
        Converter = ctx->Converter();
        ReferenceManager = ctx->ReferenceManager();
        ProxyTypeStorage = ctx->Storage();
    };
}

}  // namespace Kestrin::Cross::Impl
