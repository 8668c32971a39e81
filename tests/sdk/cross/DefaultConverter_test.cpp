// Value conversion between values and call texts.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SdkTestTypes.h"

namespace {

using namespace farsail::testing::sdk;
using KC::Api::Text;

// What a conversion gave, as text: the value, or the error class and message.
template <class F>
std::string Outcome(F&& f) {
    // A value gets the prefix "ok:", so a read that returns the text "FormatException" can't be
    // mistaken for a raised one. Handlers are tried from top to bottom, so the std::exception
    // handler stays last, where it can't take an error that a more specific handler would name.
    // InvalidOperationException keeps its message because the cases below compare it word for
    // word.
    try {
        return "ok:" + f();
    } catch (const KC::FormatException&) {
        return "FormatException";
    } catch (const KC::OverflowException&) {
        return "OverflowException";
    } catch (const KC::JsonException&) {
        return "JsonException";
    } catch (const KC::InvalidOperationException& e) {
        return std::string("InvalidOperationException:") + e.what();
    } catch (const std::exception& e) {
        return std::string("other:") + e.what();
    }
}

TEST(Converter, ValueToTextRules) {
    Bridge bridge;
    auto rec = std::make_shared<Rec>();
    rec->Id = 1;
    rec->Name = "船";
    auto chain = std::make_shared<Rec>();
    // One level of nesting: the inner record's own Next stays null, which ends the output there.
    // Id and Name of the outer record are left at their defaults, so the expected text shows them
    // as 0 and "" instead of leaving them out.
    chain->Next = rec;
    chain->Tags = {"a"};
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
    };
    // The texts are made while this list is built, so a Send that throws ends the test before the
    // first comparison. Numbers, bool and char travel as bare text, while strings become JSON
    // literals with their quotes escaped. 9007199254740993 is 2^53 + 1, which a double can't hold,
    // so a long that passed through a double would come out different. 1.0 / 3.0 is cut to fifteen
    // digits, and 0.1f prints as 0.1 without the digits of its binary rounding.
    const std::vector<Case> cases = {
        {"int", bridge.Send<int32_t>(42), "42"},
        {"int min", bridge.Send<int32_t>(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {"float", bridge.Send<float>(1.5f), "1.5"},
        {"float seven digits", bridge.Send<float>(0.1f), "0.1"},
        {"float exponent", bridge.Send<float>(1e10f), "1E+10"},
        {"float small", bridge.Send<float>(0.00001f), "1E-05"},
        {"double fifteen digits", bridge.Send<double>(1.0 / 3.0), "0.333333333333333"},
        {"bool true", bridge.Send<bool>(true), "True"},
        {"bool false", bridge.Send<bool>(false), "False"},
        {"char", bridge.Send<char16_t>(u'A'), "A"},
        {"char beyond ASCII", bridge.Send<char16_t>(u'中'), "中"},
        {"string with a quote", bridge.Send<std::string>("say \"hi\""), R"("say \"hi\"")"},
        {"empty string", bridge.Send<std::string>(""), R"("")"},
        {"long", bridge.Send<int64_t>(9007199254740993LL), "9007199254740993"},
        {"list", bridge.Send<std::vector<std::string>>({"a", "b"}), R"(["a","b"])"},
        {"generic list of int", bridge.Send<std::vector<int32_t>>({1, 2}), "[1,2]"},
        {"map", bridge.Send<std::map<std::string, int32_t>>({{"k", 1}}), R"({"k":1})"},
        {"record with null members", bridge.Send<std::shared_ptr<Rec>>(std::make_shared<Rec>()),
         R"({"Id":0,"Name":"","Next":null,"Tags":[]})"},
        {"nested record", bridge.Send<std::shared_ptr<Rec>>(chain),
         R"({"Id":0,"Name":"","Next":{"Id":1,"Name":"船","Next":null,"Tags":[]},"Tags":["a"]})"},
        {"no record", bridge.Send<std::shared_ptr<Rec>>(nullptr), "null"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ goes on after a mismatch, so one run reports all the rows that differ, with
        // the row name to tell them apart.
        EXPECT_EQ(c.text, c.expected) << c.name;
    }
}

// A missing text and the text null are different inputs. For an interface, the missing text gives
// an empty pointer, but the JSON word null raises InvalidOperationException. A record accepts the
// word null and gives an empty pointer.
TEST(Converter, TextToValueRules) {
    Bridge bridge;
    // std::to_string writes six decimals for float and double, hence 15.000000 in the expected
    // texts, and a bool prints as 1 or 0.
    auto num = [&](auto v) { return std::to_string(v); };
    struct Case {
        std::string name;
        // Held as a function so that the conversion runs inside Outcome in the loop below. An
        // exception then becomes the text of its own row and doesn't end the test.
        std::function<std::string()> read;
        std::string expected;
    };
    // The same text can be read differently by type: "1,5" fails as an int, but as a float the
    // comma is skipped as a group mark and gives 15. 2147483648 is one above the largest int32_t,
    // so it overflows. A char arrives as a decimal code of which the low 16 bits count: 65601 is
    // 65536 + 65, which leaves 65. For an int, a missing text gives 0 but an empty one is a format
    // error.
    const std::vector<Case> cases = {
        {"int with blanks and sign", [&] { return num(bridge.Read<int32_t>(" -12 ")); }, "ok:-12"},
        {"int null", [&] { return num(bridge.Read<int32_t>(std::nullopt)); }, "ok:0"},
        {"int with a group", [&] { return num(bridge.Read<int32_t>("1,5")); }, "FormatException"},
        {"int out of range", [&] { return num(bridge.Read<int32_t>("2147483648")); }, "OverflowException"},
        {"int empty", [&] { return num(bridge.Read<int32_t>("")); }, "FormatException"},
        {"float with a group", [&] { return num(bridge.Read<float>("1,5")); }, "ok:15.000000"},
        {"float exponent", [&] { return num(bridge.Read<float>("1.5E+3")); }, "ok:1500.000000"},
        {"float bad", [&] { return num(bridge.Read<float>("abc")); }, "FormatException"},
        {"double", [&] { return num(bridge.Read<double>("-0.25")); }, "ok:-0.250000"},
        {"double null", [&] { return num(bridge.Read<double>(std::nullopt)); }, "ok:0.000000"},
        {"bool capitals", [&] { return num(bridge.Read<bool>("TRUE")); }, "ok:1"},
        {"bool blanks", [&] { return num(bridge.Read<bool>(" false\t")); }, "ok:0"},
        {"bool null", [&] { return num(bridge.Read<bool>(std::nullopt)); }, "ok:0"},
        {"bool other word", [&] { return num(bridge.Read<bool>("yes")); }, "FormatException"},
        {"char as decimal", [&] { return num(int(bridge.Read<char16_t>("65"))); }, "ok:65"},
        {"char low 16 bits", [&] { return num(int(bridge.Read<char16_t>("65601"))); }, "ok:65"},
        {"char not a number", [&] { return num(int(bridge.Read<char16_t>("A"))); }, "FormatException"},
        {"string with escapes", [&] { return bridge.Read<std::string>(R"("a\"b\u4e2d")"); }, "ok:a\"b中"},
        {"string JSON null",
         [&] {
             // Asks the converter directly, because a std::string result has no null state. In the
             // returned box, a null can still be told from an empty string.
             return std::string(bridge.Converter().StringToValue(&KC::TypeOf<std::string>(), "null").IsNull()
                                    ? "null"
                                    : "value");
         },
         "ok:null"},
        {"string not a JSON string", [&] { return bridge.Read<std::string>("123"); }, "JsonException"},
        {"string not JSON", [&] { return bridge.Read<std::string>("abc"); }, "JsonException"},
        {"long", [&] { return num(bridge.Read<int64_t>("12345678901234")); }, "ok:12345678901234"},
        {"list",
         [&] {
             // The size is checked before the elements are read, so a wrong count shows up as
             // "size n" in the failure and not as an access past the end.
             auto v = bridge.Read<std::vector<std::string>>(R"(["a","b"])");
             return v.size() == 2 ? v[0] + v[1] : std::string("size ") + num(v.size());
         },
         "ok:ab"},
        {"list too deep",
         [&] {
             // The brackets are balanced, so a missing one can't be the reason for the refusal.
             // The conversion has to answer such input with an ordinary JsonException; a parser
             // that recursed for each bracket without a limit could exhaust the stack here.
             std::string deep(100000, '[');
             deep += std::string(100000, ']');
             return num(bridge.Read<std::vector<std::string>>(deep).size());
         },
         "JsonException"},
        {"record with nulls and an unknown key",
         [&] {
             // Three rules in one text: a null for a string member gives an empty string, a null
             // for a record member gives an empty pointer, and the unknown key Extra is skipped.
             // The empty name is why the expected text has two bars in a row.
             auto r = bridge.Read<std::shared_ptr<Rec>>(R"({"Id":3,"Name":null,"Next":null,"Extra":[1]})");
             return num(r->Id) + "|" + r->Name + "|" + (r->Next ? "next" : "none");
         },
         "ok:3||none"},
        {"record member of another type",
         [&] { return num(bridge.Read<std::shared_ptr<Rec>>(R"({"Id":"x"})")->Id); }, "JsonException"},
        {"record null",
         [&] { return std::string(bridge.Read<std::shared_ptr<Rec>>("null") ? "rec" : "none"); }, "ok:none"},
        {"interface reference",
         [&] {
             // Reading an interface type yields a proxy object, and the cast gets at its reference
             // fields. The proxy must come back with its context already set, since a proxy
             // without one sends no release when it is destroyed.
             auto p = std::dynamic_pointer_cast<EchoProxy>(
                 bridge.Read<std::shared_ptr<IEcho>>(R"({"__ref":7,"__type":"remotePlatform"})"));
             return num(p->__ref) + "|" + p->__type + "|" + (p->HasContext() ? "bound" : "unbound");
         },
         "ok:7|remotePlatform|bound"},
        {"interface reference not a 64-bit id",
         [&] { return std::string(bridge.Read<std::shared_ptr<IEcho>>(R"({"__ref":"7"})") ? "p" : "none"); },
         "JsonException"},
        {"interface reference id beyond 64 bits",
         [&] {
             // The number is 2^64, one more than the largest unsigned 64-bit value. It must be
             // refused, not wrapped round to id 0, which could be the id of another object.
             return std::string(
                 bridge.Read<std::shared_ptr<IEcho>>(R"({"__ref":18446744073709551616})") ? "p" : "none");
         },
         "JsonException"},
        {"interface null text",
         [&] { return std::string(bridge.Read<std::shared_ptr<IEcho>>(std::nullopt) ? "p" : "none"); },
         "ok:none"},
        {"interface without a proxy class",
         [&] { return std::string(bridge.Read<std::shared_ptr<IDup>>(R"({"__ref":1})") ? "p" : "none"); },
         R"(InvalidOperationException:[KESTRIN.CROSS]ProxyTypeStorage.GetType(type) == null!(type:Tests.IDup, retStr:{"__ref":1}))"},
        {"interface JSON null",
         [&] { return std::string(bridge.Read<std::shared_ptr<IEcho>>("null") ? "p" : "none"); },
         "InvalidOperationException:[KESTRIN.CROSS]proxyInstance == null!(type:Tests.IEcho, retStr:null)"},
        {"generic interface closes its proxy",
         [&] {
             // The proxy class has to be instantiated with the same type argument as the interface
             // that was asked for. A proxy built for a different argument is another C++ type, so
             // the cast would give null and the row would read "other".
             auto p = bridge.Read<std::shared_ptr<IProbe<std::shared_ptr<Rec>>>>(R"({"__ref":4})");
             return std::string(std::dynamic_pointer_cast<ProbeProxy<std::shared_ptr<Rec>>>(p) ? "closed"
                                                                                               : "other");
         },
         "ok:closed"},
        {"missing type",
         [&] { return std::string(bridge.Converter().StringToValue(nullptr, "1").IsNull() ? "n" : "v"); },
         "InvalidOperationException:type can not be null!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(c.read), c.expected) << c.name;
    }
}

TEST(Converter, ReplyTextsInFailuresAreRedacted) {
    Bridge bridge;
    // Takes the same failure path as the row "interface without a proxy class" above, whose
    // message quotes the reply. The empty return is there for the compiler; if the read didn't
    // throw, the outcome would be "ok:".
    std::string outcome = Outcome([&] {
        bridge.Read<std::shared_ptr<IDup>>(R"({"__ref":1,"token":"s3cret"})");
        return std::string();
    });
    // Pins down which failure occurred. Without it, the check for the missing token would also
    // pass for a read that succeeded or failed somewhere else.
    EXPECT_NE(outcome.find("ProxyTypeStorage.GetType"), std::string::npos);
    EXPECT_EQ(outcome.find("s3cret"), std::string::npos);
}

TEST(Converter, InterfacesTravelAsNewReferences) {
    Bridge bridge;
    auto echo = std::make_shared<LocalEcho>();
    auto& refs = bridge.References();
    // The first engine reference of a fresh context, byte for byte.
    EXPECT_EQ(bridge.Send<std::shared_ptr<IEcho>>(echo), R"({"__ref":0,"__type":"engine"})");
    // No search is made for an object that is already registered: sending it again takes a new id.
    // Both entries hold the same object, and each id has to be released on its own.
    EXPECT_EQ(bridge.Send<std::shared_ptr<IEcho>>(echo), R"({"__ref":1,"__type":"engine"})");
    EXPECT_EQ(refs.Get(0).value.Get<std::shared_ptr<IEcho>>(), echo);
    EXPECT_EQ(refs.Get(1).value.Get<std::shared_ptr<IEcho>>(), echo);
    // The recorded type is the interface named in Send, not the class LocalEcho of the object.
    // Descriptors are compared by address.
    EXPECT_EQ(refs.Get(1).type, &KC::TypeOf<IEcho>());

    // A null interface value is registered too.
    EXPECT_EQ(bridge.Send<std::shared_ptr<IEcho>>(nullptr), R"({"__ref":2,"__type":"engine"})");
    // The null value uses up an id and counts as live like the others: ids 0, 1 and 2 make three
    // entries.
    EXPECT_TRUE(refs.Get(2).value.IsNull());
    EXPECT_EQ(refs.LiveCount(), 3u);

    // A generic interface without an entry goes as a reference, a generic list as JSON.
    EXPECT_EQ(bridge.Send<std::shared_ptr<IBare<int32_t>>>(nullptr), R"({"__ref":3,"__type":"engine"})");
    EXPECT_EQ(refs.Get(3).type, &KC::TypeOf<IBare<int32_t>>());
    // A list is written out as data and leaves nothing in the table, so the count below stays at
    // four, the three earlier entries plus the generic interface.
    EXPECT_EQ(bridge.Send<std::vector<int32_t>>({}), "[]");
    EXPECT_EQ(refs.LiveCount(), 4u);

    EXPECT_EQ(KC::Bean::RefObject().__ref, KC::Api::GlobalDefine::REF_DEFAULT);
    EXPECT_EQ(KC::Bean::RefObject::Engine(-3).ToJson(), R"({"__ref":-3,"__type":"engine"})");
}

TEST(Converter, APlainCallableWithoutPresetsIsRegisteredUnderTheDelegateBase) {
    Bridge bridge(false);
    int calls = 0;
    std::function<void()> fn = [&] { ++calls; };
    EXPECT_EQ(bridge.Send<std::function<void()>>(fn), R"({"__ref":0,"__type":"engine"})");
    // The entry carries the delegate base as its type, not the signature of the callable. Calls
    // from the other side reach it through the method name "call".
    EXPECT_EQ(bridge.References().Get(0).type, &KC::TypeOf<KC::Delegate>());
    // The counter is captured by reference, so a count of 1 shows that the entry runs the callable
    // that was sent, and runs it once.
    bridge.Local().Invoke(0, "call", {});
    EXPECT_EQ(calls, 1);
}

TEST(Converter, EachPresetProxyIsNewForTheSameJavaObject) {
    Bridge bridge;
    auto first =
        bridge.Converter().GetRemotePresetObject(KC::TypeOf<IEcho>()).Get<std::shared_ptr<EchoProxy>>();
    auto second =
        bridge.Converter().GetRemotePresetObject(KC::TypeOf<IEcho>()).Get<std::shared_ptr<EchoProxy>>();
    // ASSERT and not EXPECT, because the lines after it dereference both pointers.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both proxies carry the same preset id but are separate objects. Comparing pointers therefore
    // doesn't tell whether two proxies stand for the same Java object.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->__ref, KC::Api::GlobalDefine::REF_PRESET);
    EXPECT_EQ(second->__ref, KC::Api::GlobalDefine::REF_PRESET);
    EXPECT_TRUE(first->HasContext());
}

TEST(Converter, AClashInSetTypeConvertKeepsTheEarlierPairs) {
    Bridge bridge(false);
    // The order of the pairs matters: a new type, then one with a built-in converter, then another
    // after the clash. The converters ignore their text and return the markers 99 and -1, so the
    // value read later shows which converter ran.
    KC::Api::FromRemoteDict from = {
        {&KC::TypeOf<Rec>(),
         [](const KC::TypeDesc&, const Text&) {
             auto r = std::make_shared<Rec>();
             r->Id = 99;
             return KC::Box::Of(r);
         }},
        {&KC::TypeOf<int32_t>(), [](const KC::TypeDesc&, const Text&) { return KC::Box::Of<int32_t>(-1); }},
        {&KC::TypeOf<int64_t>(), [](const KC::TypeDesc&, const Text&) { return KC::Box::Of<int64_t>(-1); }},
    };
    // The call isn't all or nothing. A caller that catches the exception has to reckon with the
    // pairs added before the clash, here the one for Rec, which turns {"Id":1} into a record with
    // Id 99.
    EXPECT_THROW(bridge.Converter().SetTypeConvert(&from, nullptr), KC::ArgumentException);
    // The pair before the clash is in, the built-in entry is not replaced, the pair after it is not added.
    EXPECT_EQ(bridge.Read<std::shared_ptr<Rec>>(R"({"Id":1})")->Id, 99);
    EXPECT_EQ(bridge.Read<int32_t>("5"), 5);
    EXPECT_EQ(bridge.Read<int64_t>("5"), 5);
}

}  // namespace
