#pragma once
// Type descriptors, the value box and dispatch tables of the string-call layer.
//
// The layer keys its registries and conversions by declared types. `TypeOf<T>()`
// gives the one descriptor of a C++ type (made on first use); `TypeOf` of a
// `std::shared_ptr<X>` is the descriptor of X, since reference types travel as
// shared pointers. Classes that cross the layer derive from `Object` and name
// themselves inside their body:
//
//   class LoginProxy : public BaseNativeProxy, public ILoginService {
//       KESTRIN_CROSS_TYPE(LoginProxy, "OmTechnology.TempraSDK.Services.LoginProxy")
//   };
//   template <class T> class IAwaiter : public virtual Object {
//       KESTRIN_CROSS_INTERFACE(IAwaiter, "Tempra.Base.Api.IAwaiter`1")
//       KESTRIN_DISPATCH(KESTRIN_METHOD(IAwaiter, OnSuccess), ...)
//   };
//
// A contract lists the methods the Java side may call in its dispatch table; a
// class implementing two contracts merges theirs with KESTRIN_DISPATCH_OF. A
// generic interface names the proxy class of each of its instances by
// specialising `ProxyClassOf` beside the proxy template.
//
// Callable types (std::function) are described by `CallableType<Sig>`, which the
// presets header (sdk/adapter/Preset.h) defines; a file that names a callable
// type in a crossing signature includes that header.
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/JsonMapper.h"
#include "sdk/cross/Errors.h"

namespace Kestrin::Cross {

struct TypeDesc;
class Box;
namespace Api {
class ICrossContext;
class IReferenceManager;
}  // namespace Api

// One method the Java side may call: its name, declared parameter and result
// types (result null: returns nothing) and the routine that calls it on a receiver.
struct Method {
    std::string name;
    std::vector<const TypeDesc*> params;
    const TypeDesc* result = nullptr;
    Box (*invoke)(const Box& receiver, std::vector<Box>& args) = nullptr;
};
using DispatchTable = std::vector<Method>;

// Base of every class whose objects cross the layer.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The methods of the contracts this object implements (none by default).
    virtual const DispatchTable& Dispatch() const;
};

// The delegate base type: callables registered under it answer "call".
struct Delegate {};

// A JSON object carried as its compact text.
struct JsonObject {
    std::string text = "{}";
};

// Stand-in argument for naming a generic definition.
struct GenericParameter {};

struct TypeDesc {
    std::string name;
    bool isInterface = false;
    bool isValueType = false;
    bool isDelegate = false;               // callable types; the delegate base itself is not one
    bool isDefinition = false;             // an open generic definition
    const TypeDesc* definition = nullptr;  // set on constructed generic types
    std::vector<const TypeDesc*> arguments;
    Box (*defaultValue)() = nullptr;                 // value types
    std::string (*writeJson)(const Box&) = nullptr;  // the JSON mapper's form
    Box (*readJson)(std::string_view) = nullptr;
    Box (*create)() = nullptr;                   // parameterless constructor
    const TypeDesc* (*closedProxy)() = nullptr;  // proxy class of a constructed interface
    const Method* delegateMethod = nullptr;      // callables: their own method
    // Callables (defined by the presets): a Java-side function object read from its
    // reference text, and a local callable wrapped and registered as an engine action.
    Box (*remoteCallable)(std::string_view text, Api::ICrossContext& context) = nullptr;
    std::string (*engineActionText)(const Box& callable, Api::IReferenceManager& references) = nullptr;
    bool IsConstructedGeneric() const { return definition != nullptr; }
};

[[noreturn]] void ThrowInvalidCast(const TypeDesc* from, const TypeDesc& to);
[[noreturn]] void ThrowJson(const std::string& message);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

template <class T>
concept ObjectClass = std::is_class_v<T> && std::is_base_of_v<Object, T>;

template <class T>
struct IsObjectPtr : std::false_type {};
template <ObjectClass E>
struct IsObjectPtr<std::shared_ptr<E>> : std::true_type {};

template <class T>
const TypeDesc& TypeOf();

// A value of some declared type, or no object. Objects are held as Object
// pointers (cast back by dynamic cast), everything else by value.
class Box {
public:
    Box() = default;

    template <class T>
    static Box Of(T value) {
        using U = std::remove_cvref_t<T>;
        Box box;
        box.m_type = &TypeOf<U>();
        if constexpr (IsObjectPtr<U>::value) {
            box.m_object = std::move(value);
        } else if constexpr (IsSharedPtr<U>::value || std::is_same_v<U, std::exception_ptr>) {
            if (value)
                box.m_value = std::move(value);
        } else if constexpr (requires {
                                 static_cast<bool>(value);
                                 typename U::result_type;
                             }) {
            if (value)
                box.m_value = std::move(value);  // a callable; empty is no object
        } else {
            box.m_value = std::move(value);
        }
        return box;
    }

    // The declared type the value was boxed under (null for a default box).
    const TypeDesc* Type() const { return m_type; }
    bool IsNull() const { return !m_object && !m_value.has_value(); }
    const std::shared_ptr<Object>& AsObject() const { return m_object; }

    // The value as a T: no object gives T's default; another class is an
    // invalid-cast error.
    template <class T>
    T Get() const {
        using U = std::remove_cvref_t<T>;
        if constexpr (IsObjectPtr<U>::value) {
            using X = typename U::element_type;
            if (!m_object) {
                if (m_value.has_value())
                    ThrowInvalidCast(m_type, TypeOf<X>());
                return nullptr;
            }
            auto cast = std::dynamic_pointer_cast<X>(m_object);
            if (!cast)
                ThrowInvalidCast(m_type, TypeOf<X>());
            return cast;
        } else {
            if (!m_value.has_value()) {
                if (m_object)
                    ThrowInvalidCast(m_type, TypeOf<U>());
                return U{};
            }
            if (const U* held = std::any_cast<U>(&m_value))
                return *held;
            ThrowInvalidCast(m_type, TypeOf<U>());
        }
    }

    // The value held by value as exactly a T, without a copy; null otherwise.
    template <class T>
    const T* Peek() const {
        return std::any_cast<T>(&m_value);
    }

private:
    const TypeDesc* m_type = nullptr;
    std::shared_ptr<Object> m_object;
    std::any m_value;
};

// ---------------------------------------------------------------- naming macros

#define KESTRIN_CROSS_TYPE(Self, Name)                   \
public:                                                  \
    using CrossSelf = Self;                              \
    static constexpr std::string_view kCrossName = Name; \
    static constexpr bool kCrossInterface = false;

#define KESTRIN_CROSS_INTERFACE(Self, Name)              \
public:                                                  \
    using CrossSelf = Self;                              \
    static constexpr std::string_view kCrossName = Name; \
    static constexpr bool kCrossInterface = true;

// ---------------------------------------------------------------- dispatch tables

namespace detail {

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

[[noreturn]] void ThrowNullReceiver();

template <auto M, size_t... I>
Box CallMember(typename MemberFn<decltype(M)>::Class* self, std::vector<Box>& args,
               std::index_sequence<I...>) {
    using Fn = MemberFn<decltype(M)>;
    using Args = typename Fn::Args;
    if constexpr (std::is_void_v<typename Fn::Result>) {
        (self->*M)(args[I].template Get<std::tuple_element_t<I, Args>>()...);
        return Box();
    } else {
        return Box::Of<std::decay_t<typename Fn::Result>>(
            (self->*M)(args[I].template Get<std::tuple_element_t<I, Args>>()...));
    }
}

template <auto M>
Box InvokeMember(const Box& receiver, std::vector<Box>& args) {
    using Fn = MemberFn<decltype(M)>;
    auto* self = dynamic_cast<typename Fn::Class*>(receiver.AsObject().get());
    if (self == nullptr)
        ThrowNullReceiver();
    return CallMember<M>(self, args, std::make_index_sequence<std::tuple_size_v<typename Fn::Args>>{});
}

template <class Tuple, size_t... I>
std::vector<const TypeDesc*> ParamTypes(std::index_sequence<I...>) {
    return {&TypeOf<std::tuple_element_t<I, Tuple>>()...};
}

}  // namespace detail

template <auto M>
Method MakeMethod(std::string name) {
    using Fn = detail::MemberFn<decltype(M)>;
    using Args = typename Fn::Args;
    Method m;
    m.name = std::move(name);
    m.params = detail::ParamTypes<Args>(std::make_index_sequence<std::tuple_size_v<Args>>{});
    if constexpr (!std::is_void_v<typename Fn::Result>) {
        m.result = &TypeOf<std::decay_t<typename Fn::Result>>();
    }
    m.invoke = &detail::InvokeMember<M>;
    return m;
}

DispatchTable MergeTables(std::initializer_list<const DispatchTable*> tables);

#define KESTRIN_METHOD(Class, Name) ::Kestrin::Cross::MakeMethod<&Class::Name>(#Name)

#define KESTRIN_DISPATCH(...)                                            \
public:                                                                  \
    static const ::Kestrin::Cross::DispatchTable& CrossMethods() {       \
        static const ::Kestrin::Cross::DispatchTable table{__VA_ARGS__}; \
        return table;                                                    \
    }                                                                    \
    const ::Kestrin::Cross::DispatchTable& Dispatch() const override {   \
        return CrossMethods();                                           \
    }

// A class implementing several contracts: the union of their tables.
#define KESTRIN_DISPATCH_OF(...)                                                 \
public:                                                                          \
    static const ::Kestrin::Cross::DispatchTable& CrossMethods() {               \
        static const ::Kestrin::Cross::DispatchTable table =                     \
            ::Kestrin::Cross::MergeTables({KESTRIN_DETAIL_TABLES(__VA_ARGS__)}); \
        return table;                                                            \
    }                                                                            \
    const ::Kestrin::Cross::DispatchTable& Dispatch() const override {           \
        return CrossMethods();                                                   \
    }

#define KESTRIN_DETAIL_T1(A) &A::CrossMethods()
#define KESTRIN_DETAIL_T2(A, B) &A::CrossMethods(), &B::CrossMethods()
#define KESTRIN_DETAIL_T3(A, B, C) &A::CrossMethods(), &B::CrossMethods(), &C::CrossMethods()
#define KESTRIN_DETAIL_PICK(_1, _2, _3, N, ...) N
#define KESTRIN_DETAIL_TABLES(...) \
    KESTRIN_DETAIL_PICK(__VA_ARGS__, KESTRIN_DETAIL_T3, KESTRIN_DETAIL_T2, KESTRIN_DETAIL_T1)(__VA_ARGS__)

// ---------------------------------------------------------------- descriptors

// Specialised beside a generic proxy template: `using type = ProxyClass<T>;` for I<T>.
template <class I>
struct ProxyClassOf {};

// Defined by sdk/adapter/Preset.h: the descriptor of std::function<Sig>.
template <class Sig>
struct CallableType;

namespace detail {

template <class T>
struct GenericOf {
    static constexpr bool value = false;
};
template <template <class...> class G, class... A>
struct GenericOf<G<A...>> {
    static constexpr bool value = true;
};

template <class T>
concept CrossClass = std::is_class_v<T> && requires {
    typename T::CrossSelf;
};

std::string JoinNames(std::string_view head, const std::vector<const TypeDesc*>& args);
std::string WriteJsonObject(const Box& value);
Box ReadJsonObject(std::string_view text);
// An open generic definition of that name.
TypeDesc MakeDefinition(std::string name);
const TypeDesc& ListDefinition();
const TypeDesc& DictionaryDefinition();

// Storage form of a T inside a box.
template <class T>
using Stored =
    std::conditional_t<std::is_class_v<T> &&
                           (CrossClass<T> || farsail::json::Record<T>)&&!std::is_same_v<T, std::string>,
                       std::shared_ptr<T>, T>;

template <class T>
void SetJson(TypeDesc& d) {
    using V = Stored<T>;
    if constexpr (farsail::json::Mappable<V>::value) {
        d.writeJson = [](const Box& b) {
            if constexpr (!IsObjectPtr<V>::value) {
                if (const V* held = b.Peek<V>())
                    return farsail::json::ToJson(*held);
            }
            return farsail::json::ToJson(b.Get<V>());
        };
        d.readJson = [](std::string_view text) {
            auto read = farsail::json::FromJson<V>(text);
            if (!read)
                ThrowJson(read.error());
            return Box::Of<V>(std::move(read.value()));
        };
    }
}

template <template <class...> class G>
const TypeDesc& DefinitionOf() {
    static const TypeDesc desc = [] {
        using Sample = G<GenericParameter>;
        TypeDesc d;
        d.name = std::string(Sample::kCrossName);
        d.isInterface = Sample::kCrossInterface;
        d.isDefinition = true;
        return d;
    }();
    return desc;
}

template <class T>
struct DefinitionFinder {
    static const TypeDesc* Get() { return nullptr; }
};
template <template <class...> class G, class... A>
struct DefinitionFinder<G<A...>> {
    static const TypeDesc* Get() { return &DefinitionOf<G>(); }
    static std::vector<const TypeDesc*> Args() { return {&TypeOf<A>()...}; }
};

template <class T>
TypeDesc MakeDesc() {
    TypeDesc d;
    if constexpr (std::is_same_v<T, int32_t>) {
        d.name = "System.Int32";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        d.name = "System.Int64";
    } else if constexpr (std::is_same_v<T, float>) {
        d.name = "System.Single";
    } else if constexpr (std::is_same_v<T, double>) {
        d.name = "System.Double";
    } else if constexpr (std::is_same_v<T, bool>) {
        d.name = "System.Boolean";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        d.name = "System.Char";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.name = "System.String";
    } else if constexpr (std::is_same_v<T, std::exception_ptr>) {
        d.name = "System.Exception";
    } else if constexpr (std::is_same_v<T, Delegate>) {
        d.name = "System.Delegate";
    } else if constexpr (std::is_same_v<T, JsonObject>) {
        d.name = "Newtonsoft.Json.Linq.JObject";
        d.writeJson = &WriteJsonObject;
        d.readJson = &ReadJsonObject;
    } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
        d.name = typeid(T).name();
    } else if constexpr (farsail::json::IsVector<T>::value) {
        d.definition = &ListDefinition();
        d.arguments = {&TypeOf<typename T::value_type>()};
    } else if constexpr (farsail::json::IsMap<T>::value) {
        d.definition = &DictionaryDefinition();
        d.arguments = {&TypeOf<std::string>(), &TypeOf<typename T::mapped_type>()};
    } else if constexpr (CrossClass<T>) {
        static_assert(std::is_same_v<typename T::CrossSelf, T>,
                      "a class that crosses the layer declares its own KESTRIN_CROSS_TYPE");
        d.name = std::string(T::kCrossName);
        d.isInterface = T::kCrossInterface;
        if constexpr (GenericOf<T>::value) {
            d.arguments = DefinitionFinder<T>::Args();
            if (!d.arguments.empty())
                d.definition = DefinitionFinder<T>::Get();
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            d.create = [] { return Box::Of(std::make_shared<T>()); };
        }
        if constexpr (requires { typename ProxyClassOf<T>::type; }) {
            d.closedProxy = [] { return &TypeOf<typename ProxyClassOf<T>::type>(); };
        }
    } else {
        static_assert(sizeof(T) == 0, "this type has no descriptor");
    }
    if (d.definition != nullptr) {
        d.name = JoinNames(d.definition->name, d.arguments);
    }
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        d.isValueType = true;
        d.defaultValue = [] { return Box::Of<T>(T{}); };
    }
    if constexpr (!std::is_same_v<T, Delegate> && !std::is_same_v<T, std::exception_ptr> &&
                  !std::is_same_v<T, JsonObject> && !std::is_abstract_v<T>) {
        SetJson<T>(d);
    }
    return d;
}

template <class T>
struct DescOf {
    static const TypeDesc& Get() {
        static const TypeDesc desc = MakeDesc<T>();
        return desc;
    }
};
template <class Sig>
struct DescOf<std::function<Sig>> {
    static const TypeDesc& Get() { return CallableType<Sig>::Get(); }
};
template <class E>
struct DescOf<std::shared_ptr<E>> {
    static const TypeDesc& Get() { return DescOf<std::remove_cv_t<E>>::Get(); }
};

}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
    return detail::DescOf<std::remove_cvref_t<T>>::Get();
}

// The open definition of a generic class template (every instance shares it).
template <template <class...> class G>
const TypeDesc& DefinitionOf() {
    return detail::DefinitionOf<G>();
}

}  // namespace Kestrin::Cross
