#include "platform/script/MonoDomain.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/object.h>
#include <mono/metadata/tokentype.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/engine/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARSAIL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FARSAIL_ADDRESS_SANITIZER 1
#endif
#if FARSAIL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>

// The runtime is started once and never shut down, so what it allocates for itself stays
// allocated at exit, in places the leak check does not scan. Its library keeps no frame
// pointers, so the stack of such an allocation ends in the runtime's own allocator: the
// leak check skips exactly the allocations made through these functions. Ours (operator
// new, malloc) never pass through them, also inside a script call; what the runtime hands
// out through them (mono_string_to_utf8) is freed with mono_free where it is taken.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:monoeg_malloc\n"
           "leak:monoeg_malloc0\n"
           "leak:monoeg_g_calloc\n"
           "leak:monoeg_realloc\n"
           "leak:monoeg_try_malloc\n"
           "leak:monoeg_try_realloc\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
#define FARSAIL_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FARSAIL_THREAD_SANITIZER 1
#endif
#endif

// The thread sanitizer's suppression of the runtime is in MonoDomain_tsan.cpp, which each
// program compiles in itself.

namespace farsail::script {

// ---------------------------------------------------------------------------
// [SECTION] Runtime and domain state
// ---------------------------------------------------------------------------

namespace {

MonoObject* NativeGetMember(void* half, MonoString* name);
MonoObject* NativeCallEntry(MonoString* type, MonoString* method, MonoArray* args);

MonoDomain* RootDomain() {
    static MonoDomain* root = [] {
#if FARSAIL_THREAD_SANITIZER
        // The runtime stops its threads for a collection with signals; the thread sanitizer
        // holds a signal back until the thread leaves a blocking call, so a thread stopped
        // in one never answers and the collection waits for ever. Threads that stop at safe
        // points of their own need no signal. A setting given in the environment wins.
        setenv("MONO_THREADS_SUSPEND", "coop", 0);
#endif
        mono_debug_init(MONO_DEBUG_FORMAT_MONO);
        MonoDomain* d = mono_jit_init_version("farsail", "v4.0.30319");
        mono_add_internal_call("Farsail.Script.Native::GetMember",
                               reinterpret_cast<const void*>(&NativeGetMember));
        mono_add_internal_call("Farsail.Script.Native::Call",
                               reinterpret_cast<const void*>(&NativeCallEntry));
        return d;
    }();
    return root;
}

class DomainScope {
public:
    explicit DomainScope(MonoDomain* domain) : m_previous(mono_domain_get()) {
        if (domain != m_previous)
            mono_domain_set(domain, 0);
    }
    ~DomainScope() {
        if (m_previous && mono_domain_get() != m_previous)
            mono_domain_set(m_previous, 0);
    }
    DomainScope(const DomainScope&) = delete;
    DomainScope& operator=(const DomainScope&) = delete;

private:
    MonoDomain* m_previous;
};

std::string ToUtf8(MonoString* s) {
    if (!s)
        return {};
    char* raw = mono_string_to_utf8(s);
    std::string out(raw ? raw : "");
    mono_free(raw);
    return out;
}

std::string ClassFullName(MonoClass* k) {
    char* raw = mono_type_get_name(mono_class_get_type(k));
    std::string out(raw ? raw : "");
    mono_free(raw);
    return out;
}

}  // namespace

struct MonoScriptDomain::State {
    MonoScriptDomain* owner = nullptr;  // the domain object; cleared when it goes
    MonoDomain* domain = nullptr;
    std::string name;  // unique per domain: the runtime shares images opened under one name
    MonoImage* binding = nullptr;
    MonoImage* script = nullptr;

    ~State() {
        Owners().erase(domain);
        if (domain) {
            MonoDomain* root = RootDomain();
            mono_domain_set(root, 0);
            mono_domain_unload(domain);
        }
    }

    // Runtime domain -> its state, for calls arriving from script code.
    static std::unordered_map<MonoDomain*, State*>& Owners() {
        static std::unordered_map<MonoDomain*, State*> owners;
        return owners;
    }

    bool IsScriptClass(MonoClass* k) const { return k && script && mono_class_get_image(k) == script; }

    MonoClass* FindClass(std::string_view fullName) const {
        if (!script)
            return nullptr;
        std::string name(fullName);
        size_t dot = name.rfind('.');
        std::string ns = dot == std::string::npos ? std::string() : name.substr(0, dot);
        std::string cls = dot == std::string::npos ? name : name.substr(dot + 1);
        return mono_class_from_name(script, ns.c_str(), cls.c_str());
    }

    std::string TypeWord(MonoType* t) const {
        switch (mono_type_get_type(t)) {
            case MONO_TYPE_VOID:
                return "void";
            case MONO_TYPE_BOOLEAN:
                return "bool";
            case MONO_TYPE_CHAR:
                return "char";
            case MONO_TYPE_I1:
                return "sbyte";
            case MONO_TYPE_U1:
                return "byte";
            case MONO_TYPE_I2:
                return "short";
            case MONO_TYPE_U2:
                return "ushort";
            case MONO_TYPE_I4:
                return "int";
            case MONO_TYPE_U4:
                return "uint";
            case MONO_TYPE_I8:
                return "long";
            case MONO_TYPE_U8:
                return "ulong";
            case MONO_TYPE_R4:
                return "float";
            case MONO_TYPE_R8:
                return "double";
            case MONO_TYPE_STRING:
                return "string";
            case MONO_TYPE_OBJECT:
                return "object";
            default:
                break;
        }
        MonoClass* k = mono_class_from_mono_type(t);
        if (IsScriptClass(k))
            return "script object";
        char* raw = mono_type_get_name(t);
        std::string out(raw ? raw : "");
        mono_free(raw);
        return TypeWordOfName(out);
    }

    // Type words of a runtime type name such as
    // "System.Collections.Generic.KeyValuePair<System.Int32, UILogin>" -> "pair(int, script object)".
    std::string TypeWordOfName(std::string_view name) const {
        std::string base;
        std::vector<std::string> args;
        size_t open = name.find('<');
        if (open != std::string_view::npos && name.back() == '>') {
            base = std::string(name.substr(0, open));
            std::string_view inner = name.substr(open + 1, name.size() - open - 2);
            int depth = 0;
            size_t start = 0;
            for (size_t i = 0; i <= inner.size(); ++i) {
                if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
                    std::string_view part = inner.substr(start, i - start);
                    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
                    args.push_back(TypeWordOfName(part));
                    start = i + 1;
                } else if (inner[i] == '<') {
                    ++depth;
                } else if (inner[i] == '>') {
                    --depth;
                }
            }
        } else {
            base = std::string(name);
        }
        auto join = [](const std::vector<std::string>& v, size_t from, size_t to) {
            std::string out;
            for (size_t i = from; i < to; ++i) out += (i > from ? ", " : "") + v[i];
            return out;
        };
        static const std::unordered_map<std::string, std::string> kWords = {
            {"System.Boolean", "bool"},
            {"System.Byte", "byte"},
            {"System.SByte", "sbyte"},
            {"System.Char", "char"},
            {"System.Int16", "short"},
            {"System.UInt16", "ushort"},
            {"System.Int32", "int"},
            {"System.UInt32", "uint"},
            {"System.Int64", "long"},
            {"System.UInt64", "ulong"},
            {"System.Single", "float"},
            {"System.Double", "double"},
            {"System.String", "string"},
            {"System.Object", "object"},
            {"System.Exception", "exception"},
            {"System.DateTime", "date-time"},
            {"System.EventArgs", "event arguments"},
            {"System.IAsyncResult", "async result"},
            {"System.Collections.IEnumerator", "enumerator"},
            {"System.IO.FileInfo", "file info"},
            {"System.IO.DirectoryInfo", "directory info"},
            {"System.String[][]", "array of string arrays"},
            {"System.Action", "action"}};
        if (args.empty()) {
            auto it = kWords.find(base);
            if (it != kWords.end())
                return it->second;
            if (FindClass(base))
                return "script object";
            return base;
        }
        if (base == "System.Collections.Generic.KeyValuePair")
            return "pair(" + join(args, 0, args.size()) + ")";
        if (base == "System.Collections.Generic.List")
            return "list(" + join(args, 0, args.size()) + ")";
        if (base == "System.Collections.Generic.Dictionary")
            return "dict(" + join(args, 0, args.size()) + ")";
        if (base == "System.Predicate")
            return "predicate(" + join(args, 0, args.size()) + ")";
        if (base == "System.Comparison")
            return "comparison(" + join(args, 0, args.size()) + ")";
        if (base == "System.Action")
            return "action(" + join(args, 0, args.size()) + ")";
        if (base == "System.Func")
            return "function(" + join(args, 0, args.size() - 1) + ") \u2192 " + args.back();
        return base + "<" + join(args, 0, args.size()) + ">";
    }
};

namespace {

using StatePtr = std::shared_ptr<MonoScriptDomain::State>;

class MonoObjectHandle : public ObjectHandle {
public:
    MonoObjectHandle(StatePtr state, MonoObject* object)
        : state(std::move(state)), gchandle(mono_gchandle_new(object, 0)) {}
    ~MonoObjectHandle() override { mono_gchandle_free(gchandle); }
    MonoObject* Get() const { return mono_gchandle_get_target(gchandle); }
    std::string ClassName() const override { return ClassFullName(mono_object_get_class(Get())); }

    StatePtr state;
    uint32_t gchandle;
};

class MonoMethodHandle : public MethodHandle {
public:
    MonoMethodHandle(StatePtr state, MonoMethod* method) : state(std::move(state)), method(method) {}
    StatePtr state;
    MonoMethod* method;
};

// ---------------------------------------------------------------------------
// [SECTION] Marshalling
// ---------------------------------------------------------------------------

MonoClass* PrimitiveClass(int typeCode) {
    switch (typeCode) {
        case MONO_TYPE_BOOLEAN:
            return mono_get_boolean_class();
        case MONO_TYPE_CHAR:
            return mono_get_char_class();
        case MONO_TYPE_I1:
            return mono_get_sbyte_class();
        case MONO_TYPE_U1:
            return mono_get_byte_class();
        case MONO_TYPE_I2:
            return mono_get_int16_class();
        case MONO_TYPE_U2:
            return mono_get_uint16_class();
        case MONO_TYPE_I4:
            return mono_get_int32_class();
        case MONO_TYPE_U4:
            return mono_get_uint32_class();
        case MONO_TYPE_I8:
            return mono_get_int64_class();
        case MONO_TYPE_U8:
            return mono_get_uint64_class();
        case MONO_TYPE_R4:
            return mono_get_single_class();
        case MONO_TYPE_R8:
            return mono_get_double_class();
        default:
            return nullptr;
    }
}

// Raw storage of one value-type argument.
union Slot {
    int64_t i64;
    double f64;
    float f32;
    int32_t i32;
    int16_t i16;
    int8_t i8;
    uint8_t b;
};

bool IsNumeric(const Value& v) {
    return std::holds_alternative<bool>(v) || std::holds_alternative<int32_t>(v) ||
           std::holds_alternative<int64_t>(v) || std::holds_alternative<float>(v) ||
           std::holds_alternative<double>(v);
}
double AsDouble(const Value& v) {
    if (auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (auto* l = std::get_if<int64_t>(&v))
        return static_cast<double>(*l);
    if (auto* f = std::get_if<float>(&v))
        return *f;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    return 0;
}
int64_t AsInt(const Value& v) {
    if (auto* l = std::get_if<int64_t>(&v))
        return *l;
    return static_cast<int64_t>(AsDouble(v));
}

bool FillSlot(Slot& slot, int typeCode, const Value& v) {
    if (!IsNumeric(v) && !std::holds_alternative<std::monostate>(v))
        return false;
    std::memset(&slot, 0, sizeof slot);
    switch (typeCode) {
        case MONO_TYPE_BOOLEAN:
            slot.b = AsInt(v) != 0;
            return true;
        case MONO_TYPE_I1:
        case MONO_TYPE_U1:
            slot.i8 = static_cast<int8_t>(AsInt(v));
            return true;
        case MONO_TYPE_CHAR:
        case MONO_TYPE_I2:
        case MONO_TYPE_U2:
            slot.i16 = static_cast<int16_t>(AsInt(v));
            return true;
        case MONO_TYPE_I4:
        case MONO_TYPE_U4:
            slot.i32 = static_cast<int32_t>(AsInt(v));
            return true;
        case MONO_TYPE_I8:
        case MONO_TYPE_U8:
            slot.i64 = AsInt(v);
            return true;
        case MONO_TYPE_R4:
            slot.f32 = static_cast<float>(AsDouble(v));
            return true;
        case MONO_TYPE_R8:
            slot.f64 = AsDouble(v);
            return true;
        default:
            return false;
    }
}

MonoObject* ToObject(MonoDomain* domain, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return reinterpret_cast<MonoObject*>(mono_string_new(domain, s->c_str()));
    if (auto* o = std::get_if<ScriptObject>(&v)) {
        auto* h = dynamic_cast<const MonoObjectHandle*>(o->get());
        return h ? h->Get() : nullptr;
    }
    if (auto* b = std::get_if<bool>(&v)) {
        uint8_t raw = *b;
        return mono_value_box(domain, mono_get_boolean_class(), &raw);
    }
    if (auto* i = std::get_if<int32_t>(&v))
        return mono_value_box(domain, mono_get_int32_class(), const_cast<int32_t*>(i));
    if (auto* l = std::get_if<int64_t>(&v))
        return mono_value_box(domain, mono_get_int64_class(), const_cast<int64_t*>(l));
    if (auto* f = std::get_if<float>(&v))
        return mono_value_box(domain, mono_get_single_class(), const_cast<float*>(f));
    if (auto* d = std::get_if<double>(&v))
        return mono_value_box(domain, mono_get_double_class(), const_cast<double*>(d));
    return nullptr;  // nothing; native callables and native objects do not cross into managed code
}

Value FromRaw(int typeCode, const void* raw) {
    switch (typeCode) {
        case MONO_TYPE_BOOLEAN:
            return *static_cast<const uint8_t*>(raw) != 0;
        case MONO_TYPE_I1:
            return static_cast<int32_t>(*static_cast<const int8_t*>(raw));
        case MONO_TYPE_U1:
            return static_cast<int32_t>(*static_cast<const uint8_t*>(raw));
        case MONO_TYPE_I2:
            return static_cast<int32_t>(*static_cast<const int16_t*>(raw));
        case MONO_TYPE_CHAR:
        case MONO_TYPE_U2:
            return static_cast<int32_t>(*static_cast<const uint16_t*>(raw));
        case MONO_TYPE_I4:
            return *static_cast<const int32_t*>(raw);
        case MONO_TYPE_U4:
            return static_cast<int64_t>(*static_cast<const uint32_t*>(raw));
        case MONO_TYPE_I8:
            return *static_cast<const int64_t*>(raw);
        case MONO_TYPE_U8:
            return static_cast<int64_t>(*static_cast<const uint64_t*>(raw));
        case MONO_TYPE_R4:
            return *static_cast<const float*>(raw);
        case MONO_TYPE_R8:
            return *static_cast<const double*>(raw);
        default:
            return Value();
    }
}

Value FromObject(const StatePtr& state, MonoObject* o) {
    if (!o)
        return Value();
    MonoClass* k = mono_object_get_class(o);
    if (k == mono_get_string_class())
        return ToUtf8(reinterpret_cast<MonoString*>(o));
    if (mono_class_is_valuetype(k)) {
        int code = mono_type_get_type(mono_class_get_type(k));
        if (PrimitiveClass(code))
            return FromRaw(code, mono_object_unbox(o));
    }
    return ScriptObject(std::make_shared<MonoObjectHandle>(state, o));
}

Error DescribeException(MonoObject* exc) {
    Error failure;
    MonoClass* k = mono_object_get_class(exc);
    std::string message;
    std::string stack;
    for (MonoClass* c = k; c; c = mono_class_get_parent(c)) {
        if (MonoProperty* p = mono_class_get_property_from_name(c, "Message")) {
            MonoObject* inner = nullptr;
            message = ToUtf8(reinterpret_cast<MonoString*>(mono_property_get_value(p, exc, nullptr, &inner)));
            break;
        }
    }
    for (MonoClass* c = k; c; c = mono_class_get_parent(c)) {
        if (MonoProperty* p = mono_class_get_property_from_name(c, "StackTrace")) {
            MonoObject* inner = nullptr;
            stack = ToUtf8(reinterpret_cast<MonoString*>(mono_property_get_value(p, exc, nullptr, &inner)));
            break;
        }
    }
    failure.message = ClassFullName(k) + ": " + message;
    failure.stack = stack;
    return failure;
}

// Invokes `method` on `self` (nullptr for static) with arguments marshalled to its parameter types.
Result<Value> Call(const StatePtr& state, MonoMethod* method, MonoObject* self, std::span<const Value> args) {
    DomainScope scope(state->domain);
    MonoMethodSignature* sig = mono_method_signature(method);
    uint32_t count = mono_signature_get_param_count(sig);
    if (args.size() != count) {
        return Result<Value>::Fail(
            "TargetParameterCountException: " + std::string(mono_method_get_name(method)) + " takes " +
            std::to_string(count) + " arguments");
    }
    std::vector<Slot> slots(count);
    std::vector<void*> ptrs(count, nullptr);
    std::vector<uint32_t> keep;
    struct Release {
        std::vector<uint32_t>& handles;
        ~Release() {
            for (uint32_t h : handles) {
                mono_gchandle_free(h);
            }
        }
    } release{keep};
    void* iter = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        MonoType* t = mono_signature_get_params(sig, &iter);
        int code = mono_type_get_type(t);
        if (PrimitiveClass(code) && !mono_type_is_byref(t)) {
            if (!FillSlot(slots[i], code, args[i])) {
                return Result<Value>::Fail("ArgumentException: argument " + std::to_string(i) + " of " +
                                           mono_method_get_name(method) + " is not a number");
            }
            ptrs[i] = &slots[i];
        } else if (mono_type_is_reference(t)) {
            MonoObject* o = ToObject(state->domain, args[i]);
            // The argument array lives on the native heap, which the collector neither scans nor
            // updates when it moves objects: pin each argument for the call.
            if (o) {
                keep.push_back(mono_gchandle_new(o, 1));
            }
            ptrs[i] = o;
        } else {
            return Result<Value>::Fail("NotSupportedException: parameter " + std::to_string(i) + " of " +
                                       mono_method_get_name(method) + " has a type that does not cross");
        }
    }
    MonoObject* exc = nullptr;
    MonoObject* ret = mono_runtime_invoke(method, self, count ? ptrs.data() : nullptr, &exc);
    if (exc) {
        return DescribeException(exc);
    }
    MonoType* rt = mono_signature_get_return_type(sig);
    if (mono_type_get_type(rt) == MONO_TYPE_VOID)
        return Value();
    return FromObject(state, ret);
}

MonoClassField* FindField(MonoClass* k, const char* name) {
    for (MonoClass* c = k; c; c = mono_class_get_parent(c)) {
        if (MonoClassField* f = mono_class_get_field_from_name(c, name))
            return f;
    }
    return nullptr;
}

// Called by the binding's `Farsail.Script.Native.GetMember(IntPtr, string)`.
MonoObject* NativeGetMember(void* half, MonoString* name) {
    if (!half)
        return nullptr;
    Value v = static_cast<const NativeHalf*>(half)->GetMember(ToUtf8(name));
    if (std::holds_alternative<ScriptObject>(v) || std::holds_alternative<CallablePtr>(v) ||
        std::holds_alternative<NativeObject>(v)) {
        return nullptr;
    }
    return ToObject(mono_domain_get(), v);
}

// Serves one native call; on failure sets `error` instead of returning a result.
MonoObject* ServeNativeCall(MonoString* type, MonoString* method, MonoArray* args, MonoException** error) {
    MonoDomain* current = mono_domain_get();
    auto& owners = MonoScriptDomain::State::Owners();
    auto it = owners.find(current);
    std::string typeName = ToUtf8(type);
    std::string methodName = ToUtf8(method);
    std::string failure;
    Value result;
    if (it == owners.end() || !it->second->owner || !it->second->owner->NativeCalls()) {
        failure = "no native entry points are offered to this script domain";
    } else {
        StatePtr state = it->second->owner->SharedState();
        std::vector<Value> values;
        uintptr_t count = args ? mono_array_length(args) : 0;
        for (uintptr_t i = 0; i < count; ++i) {
            values.push_back(FromObject(state, mono_array_get(args, MonoObject*, i)));
        }
        try {
            Result<Value> r = it->second->owner->NativeCalls()(typeName, methodName, values);
            if (r) {
                result = std::move(r).value();
            } else {
                failure = r.error();
            }
        } catch (const std::exception& e) {  // nothing native may unwind through managed frames
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        *error = mono_get_exception_invalid_operation((typeName + "." + methodName + ": " + failure).c_str());
        return nullptr;
    }
    return ToObject(current, result);
}

// Called by the binding's `Farsail.Script.Native.Call(string, string, object[])`. Raising a
// managed exception leaves this frame without unwinding it, so it holds no C++ objects.
MonoObject* NativeCallEntry(MonoString* type, MonoString* method, MonoArray* args) {
    MonoException* error = nullptr;
    MonoObject* out = ServeNativeCall(type, method, args, &error);
    if (error) {
#if FARSAIL_ADDRESS_SANITIZER
        // The runtime unwinds the frames below without returning through them; their
        // stack must not stay poisoned for the address checks.
        __asan_handle_no_return();
#endif
        mono_raise_exception(error);
    }
    return out;
}

Result<MonoImage*> OpenImage(std::span<const uint8_t> bytes, const char* name) {
    if (bytes.empty()) {
        return Error{"no bytes"};
    }
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image =
        mono_image_open_from_data_with_name(reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data())),
                                            static_cast<uint32_t>(bytes.size()), 1, &status, 0, name);
    if (!image || status != MONO_IMAGE_OK) {
        return Error{mono_image_strerror(status)};
    }
    MonoAssembly* assembly = mono_assembly_load_from_full(image, name, &status, 0);
    if (!assembly || status != MONO_IMAGE_OK) {
        std::string why = mono_image_strerror(status);
        mono_image_close(image);
        return Error{why};
    }
    mono_image_close(image);  // the assembly keeps its own reference
    return mono_assembly_get_image(assembly);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Domain operations
// ---------------------------------------------------------------------------

Result<std::shared_ptr<MonoScriptDomain>> MonoScriptDomain::Create(std::span<const uint8_t> bindingAssembly) {
    RootDomain();
    auto state = std::make_shared<State>();
    static int counter = 0;
    std::string name = "farsail-script-" + std::to_string(++counter);
    state->name = name;
    state->domain = mono_domain_create_appdomain(name.data(), nullptr);
    if (!state->domain) {
        return Result<std::shared_ptr<MonoScriptDomain>>::Fail("could not create a script domain");
    }
    DomainScope scope(state->domain);
    Result<MonoImage*> binding = OpenImage(bindingAssembly, (state->name + "/Farsail.Binding.dll").c_str());
    if (!binding) {
        kScriptLog.Error("the binding assembly did not load: " + binding.error());
        return Result<std::shared_ptr<MonoScriptDomain>>::Fail("binding assembly: " + binding.error());
    }
    state->binding = *binding;
    return std::shared_ptr<MonoScriptDomain>(new MonoScriptDomain(std::move(state)));
}

MonoScriptDomain::MonoScriptDomain(std::shared_ptr<State> state) : m_state(std::move(state)) {
    m_state->owner = this;
    State::Owners()[m_state->domain] = m_state.get();
}
MonoScriptDomain::~MonoScriptDomain() {
    m_state->owner = nullptr;
}

Result<void> MonoScriptDomain::LoadAssembly(std::span<const uint8_t> assembly,
                                            std::span<const uint8_t> symbols) {
    if (m_state->script) {
        return Result<void>::Fail("a script assembly is already loaded in this domain");
    }
    DomainScope scope(m_state->domain);
    Result<MonoImage*> opened = OpenImage(assembly, (m_state->name + "/HotFix.dll").c_str());
    if (!opened) {
        kScriptLog.Error("refused the script assembly (" + std::to_string(assembly.size()) +
                         " bytes): " + opened.error());
        return Result<void>::Fail("script assembly: " + opened.error());
    }
    MonoImage* image = *opened;
    m_state->script = image;
    if (!symbols.empty()) {
        mono_debug_open_image_from_memory(image, symbols.data(), static_cast<int>(symbols.size()));
    }
    return Ok();
}

bool MonoScriptDomain::Loaded() const {
    return m_state->script != nullptr;
}

std::vector<ScriptType> MonoScriptDomain::LoadedTypes() const {
    std::vector<ScriptType> out;
    if (!m_state->script)
        return out;
    DomainScope scope(m_state->domain);
    int rows = mono_image_get_table_rows(m_state->script, MONO_TABLE_TYPEDEF);
    for (int i = 1; i < rows; ++i) {  // row 0 is the module type
        MonoClass* k = mono_class_get(m_state->script, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(i + 1));
        if (!k)
            continue;
        bool isInterface = (mono_class_get_flags(k) & 0x20) != 0;  // TypeAttributes.Interface
        out.push_back({ClassFullName(k), !isInterface && !mono_class_is_valuetype(k)});
    }
    return out;
}

Result<ScriptObject> MonoScriptDomain::Instantiate(std::string_view className) {
    DomainScope scope(m_state->domain);
    MonoClass* k = m_state->FindClass(className);
    if (!k) {
        return Result<ScriptObject>::Fail("TypeLoadException: no script class " + std::string(className));
    }
    MonoObject* o = mono_object_new(m_state->domain, k);
    if (!o) {
        return Result<ScriptObject>::Fail("could not allocate an instance of " + std::string(className));
    }
    auto handle = std::make_shared<MonoObjectHandle>(m_state, o);
    MonoMethod* ctor = mono_class_get_method_from_name(k, ".ctor", 0);
    if (!ctor) {
        return Result<ScriptObject>::Fail("MissingMethodException: " + std::string(className) +
                                          " has no parameterless constructor");
    }
    Result<Value> r = Call(m_state, ctor, o, {});
    if (!r)
        return r.failure();
    return ScriptObject(handle);
}

std::string MonoScriptDomain::NativeBaseOf(std::string_view className) const {
    DomainScope scope(m_state->domain);
    MonoClass* k = m_state->FindClass(className);
    if (!k)
        return {};
    for (MonoClass* c = mono_class_get_parent(k); c; c = mono_class_get_parent(c)) {
        if (!m_state->IsScriptClass(c)) {
            std::string name = ClassFullName(c);
            return name == "System.Object" ? std::string() : name;
        }
    }
    return {};
}

std::optional<ScriptMethod> MonoScriptDomain::FindMethod(const ScriptObject& object, std::string_view name,
                                                         int paramCount) const {
    auto* h = dynamic_cast<const MonoObjectHandle*>(object.get());
    if (!h)
        return std::nullopt;
    DomainScope scope(m_state->domain);
    std::string n(name);
    for (MonoClass* c = mono_object_get_class(h->Get()); m_state->IsScriptClass(c);
         c = mono_class_get_parent(c)) {
        if (MonoMethod* m = mono_class_get_method_from_name(c, n.c_str(), paramCount)) {
            return ScriptMethod(std::make_shared<MonoMethodHandle>(m_state, m));
        }
    }
    return std::nullopt;
}

Result<Value> MonoScriptDomain::Invoke(const ScriptMethod& method, const ScriptObject& self,
                                       std::span<const Value> args) {
    auto* m = dynamic_cast<const MonoMethodHandle*>(method.get());
    auto* h = dynamic_cast<const MonoObjectHandle*>(self.get());
    if (!m || !h) {
        return Result<Value>::Fail("NullReferenceException: method or object of another backend");
    }
    DomainScope scope(m_state->domain);
    MonoObject* o = h->Get();
    MonoMethod* target = mono_object_get_virtual_method(o, m->method);
    return Call(m_state, target ? target : m->method, o, args);
}

Result<Value> MonoScriptDomain::InvokeStatic(std::string_view className, std::string_view method,
                                             int paramCount, std::span<const Value> args) {
    DomainScope scope(m_state->domain);
    MonoClass* k = m_state->FindClass(className);
    if (!k) {
        return Result<Value>::Fail("TypeLoadException: no script class " + std::string(className));
    }
    std::string n(method);
    MonoMethod* m = mono_class_get_method_from_name(k, n.c_str(), paramCount);
    if (!m || !(mono_method_get_flags(m, nullptr) & 0x10)) {  // MethodAttributes.Static
        return Result<Value>::Fail("MissingMethodException: " + std::string(className) + "." + n + " with " +
                                   std::to_string(paramCount) + " parameters");
    }
    return Call(m_state, m, nullptr, args);
}

void MonoScriptDomain::BindNative(const ScriptObject& object, const NativeHalf* half) {
    auto* h = dynamic_cast<const MonoObjectHandle*>(object.get());
    if (!h)
        return;
    DomainScope scope(m_state->domain);
    MonoObject* o = h->Get();
    if (MonoClassField* f = FindField(mono_object_get_class(o), "__native")) {
        const void* raw = half;
        mono_field_set_value(o, f, &raw);
    }
}

std::optional<CallablePtr> MonoScriptDomain::AsCallable(const Value& value) const {
    if (auto* c = std::get_if<CallablePtr>(&value)) {
        if (*c)
            return *c;
        return std::nullopt;
    }
    auto* o = std::get_if<ScriptObject>(&value);
    auto* h = o ? dynamic_cast<const MonoObjectHandle*>(o->get()) : nullptr;
    if (!h)
        return std::nullopt;
    DomainScope scope(m_state->domain);
    MonoObject* del = h->Get();
    MonoClass* k = mono_object_get_class(del);
    if (!mono_class_is_delegate(k))
        return std::nullopt;
    MonoMethod* invoke = mono_get_delegate_invoke(k);
    MonoMethodSignature* sig = mono_method_signature(invoke);
    auto callable = std::make_shared<Callable>();
    void* iter = nullptr;
    while (MonoType* t = mono_signature_get_params(sig, &iter)) {
        callable->signature.params.push_back(m_state->TypeWord(t));
    }
    MonoType* rt = mono_signature_get_return_type(sig);
    if (mono_type_get_type(rt) != MONO_TYPE_VOID) {
        callable->signature.result = m_state->TypeWord(rt);
    }
    std::shared_ptr<const MonoObjectHandle> keep(std::static_pointer_cast<const MonoObjectHandle>(*o));
    StatePtr state = m_state;
    callable->invoke = [state, keep, invoke](std::span<const Value> args) {
        return Call(state, invoke, keep->Get(), args);
    };
    return CallablePtr(callable);
}

}  // namespace farsail::script
