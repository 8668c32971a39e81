/*
 * Overload sets that let a record's code call one name for any supported field and have the
 * compiler choose the encoding. Pack and Unpack handle the byte form, Xml and FromXml the text
 * form, and containers recurse into the overload of their element type. Records take part through
 * their own PackAsset, UnpackAsset, ToXml and FromXml members. Each writer has a reader that
 * mirrors it, so the two must be changed together. Text that cannot be parsed as a number or
 * boolean ends in a DecodeError.
 */
#pragma once
// The field codecs of the generated layout records (SceneLayout.gen.cpp): one
// overload per field kind, for the byte form (platform/base/AssetCodec.h) and the XML form.
// In bytes a missing record is nil and reads back as a new record; a missing array
// is nil and reads back as none. In XML every field is an element named after it:
// numbers and texts as the element's text (numbers in "R" form), a record as its
// fields, a list as "item" elements, a map as "entry" elements with a "key"
// attribute, and none as the attribute nil="1".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/AssetCodec.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "util/MathTool.h"

namespace farsail::scene::layoutcodec {

using asset::DecodeError;
using asset::Node;
using asset::Writer;

// ---- bytes

inline void Pack(Writer& w, std::int32_t v) {
    w.Int(v);
}
inline void Pack(Writer& w, float v) {
    w.Float(v);
}
inline void Pack(Writer& w, bool v) {
    w.Bool(v);
}
inline void Pack(Writer& w, const std::string& v) {
    w.Str(v);
}
// A record pointer is written through the record's own PackAsset. Lists held by pointer do not
// come here, because the overload for a pointer to a vector is more specialized.
template <typename T>
void Pack(Writer& w, const std::shared_ptr<T>& v) {
    if (!v) {
        w.Nil();
    } else {
        v->PackAsset(w);
    }
}
// For built-in element types the inner call finds only overloads declared above this template, so
// the scalar versions have to stay ahead of the container versions.
template <typename T>
void Pack(Writer& w, const std::vector<T>& v) {
    // The size goes first and must equal the number of items that follow; an empty list is an
    // array of size 0, not nil.
    w.Array(v.size());
    for (const T& item : v) {
        Pack(w, item);
    }
}
template <typename T>
void Pack(Writer& w, const std::shared_ptr<std::vector<T>>& v) {
    if (!v) {
        w.Nil();
    } else {
        Pack(w, *v);
    }
}
template <typename V>
void Pack(Writer& w, const OrderedMap<std::int32_t, V>& v) {
    // Each entry is its key followed at once by its value, in the map's own order.
    w.Map(v.size());
    for (const auto& [key, value] : v) {
        w.Int(key);
        Pack(w, value);
    }
}

inline void Unpack(const Node& n, std::int32_t& v) {
    v = n.Int32();
}
inline void Unpack(const Node& n, float& v) {
    v = n.Float();
}
inline void Unpack(const Node& n, bool& v) {
    v = n.Bool();
}
inline void Unpack(const Node& n, std::string& v) {
    // Nil is accepted for a text and becomes an empty one.
    v = n.IsNil() ? std::string() : n.Str();
}
template <typename T>
void Unpack(const Node& n, std::shared_ptr<T>& v) {
    // A new record is made in either case, so nothing of an earlier value survives and the pointer
    // is set even for nil.
    v = std::make_shared<T>();
    if (!n.IsNil()) {
        v->UnpackAsset(n);
    }
}
template <typename T>
void Unpack(const Node& n, std::vector<T>& v) {
    v.clear();
    const std::size_t count = n.ArraySize();
    // Sized up front so that each item is decoded in place.
    v.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Unpack(n.At(i), v[i]);
    }
}
template <typename T>
void Unpack(const Node& n, std::shared_ptr<std::vector<T>>& v) {
    // Unlike a record, a nil list stays null, which keeps "no list" apart from "an empty list".
    if (n.IsNil()) {
        v = nullptr;
        return;
    }
    v = std::make_shared<std::vector<T>>();
    Unpack(n, *v);
}
template <typename V>
void Unpack(const Node& n, OrderedMap<std::int32_t, V>& v) {
    v.clear();
    const std::size_t count = n.MapSize();
    for (std::size_t i = 0; i < count; ++i) {
        // A new value for each entry keeps the fields of one entry from leaking into the next.
        V value{};
        Unpack(n.Value(i), value);
        // If a key occurs twice, the later entry replaces the earlier one.
        v.insert_or_assign(n.Key(i).Int32(), std::move(value));
    }
}

// ---- XML

[[noreturn]] inline void XmlFail(const pugi::xml_node& node, const std::string& what) {
    // The element's name leads the message, so a failed load tells which field was wrong.
    throw DecodeError(std::string(node.name()) + ": " + what);
}

inline void Xml(pugi::xml_node& node, std::int32_t v) {
    node.text().set(Format(v).c_str());
}
inline void Xml(pugi::xml_node& node, float v) {
    node.text().set(Format(v, "R").c_str());
}
inline void Xml(pugi::xml_node& node, bool v) {
    node.text().set(v ? "true" : "false");
}
inline void Xml(pugi::xml_node& node, const std::string& v) {
    node.text().set(v.c_str());
}
// As a non-template, this overload is preferred to the record template below, so vectors are
// written here and not through a ToXml member.
inline void Xml(pugi::xml_node& node, const std::shared_ptr<Vector3Asset>& v) {
    if (!v) {
        node.append_attribute("nil") = "1";
        return;
    }
    for (auto [name, value] : {std::pair<const char*, float>{"x", v->x}, {"y", v->y}, {"z", v->z}}) {
        pugi::xml_node child = node.append_child(name);
        Xml(child, value);
    }
    // VecStr is written beside the coordinates because the reader restores it separately through
    // SetVecStr.
    pugi::xml_node text = node.append_child("VecStr");
    Xml(text, v->VecStr());
}
template <typename T>
void Xml(pugi::xml_node& node, const std::shared_ptr<T>& v) {
    if (!v) {
        node.append_attribute("nil") = "1";
    } else {
        v->ToXml(node);
    }
}
template <typename T>
void Xml(pugi::xml_node& node, const std::vector<T>& v) {
    // An empty list leaves the element without children and without the nil mark, so it reads back
    // as an empty list.
    for (const T& item : v) {
        pugi::xml_node child = node.append_child("item");
        Xml(child, item);
    }
}
template <typename T>
void Xml(pugi::xml_node& node, const std::shared_ptr<std::vector<T>>& v) {
    if (!v) {
        node.append_attribute("nil") = "1";
    } else {
        Xml(node, *v);
    }
}
template <typename V>
void Xml(pugi::xml_node& node, const OrderedMap<std::int32_t, V>& v) {
    for (const auto& [key, value] : v) {
        pugi::xml_node child = node.append_child("entry");
        // The key is an attribute, which leaves the element's content free for a value of any
        // shape.
        child.append_attribute("key") = Format(key).c_str();
        Xml(child, value);
    }
}

inline bool IsNil(const pugi::xml_node& node) {
    // A missing attribute yields an empty string in pugixml, so reading its first character is
    // valid and gives the terminator, not '1'.
    return node.attribute("nil").as_string()[0] == '1';
}

inline void FromXml(const pugi::xml_node& node, std::int32_t& v) {
    ParseResult<std::int32_t> parsed = ParseInt32(node.text().as_string());
    if (!parsed) {
        // XmlFail throws, so v keeps its old value when the text is not a number.
        XmlFail(node, "not a whole number");
    }
    v = parsed.value;
}
inline void FromXml(const pugi::xml_node& node, float& v) {
    ParseResult<float> parsed = ParseFloat(node.text().as_string());
    if (!parsed) {
        XmlFail(node, "not a number");
    }
    v = parsed.value;
}
inline void FromXml(const pugi::xml_node& node, bool& v) {
    const std::string text = node.text().as_string();
    // Only the exact lower-case words are accepted; "True" or "1" is an error.
    if (text != "true" && text != "false") {
        XmlFail(node, "not true or false");
    }
    v = text == "true";
}
inline void FromXml(const pugi::xml_node& node, std::string& v) {
    v = node.text().as_string();
}
inline void FromXml(const pugi::xml_node& node, std::shared_ptr<Vector3Asset>& v) {
    v = std::make_shared<Vector3Asset>();
    // A nil vector reads back as a new one with its default fields, the same as a nil record in
    // bytes.
    if (IsNil(node)) {
        return;
    }
    FromXml(node.child("x"), v->x);
    FromXml(node.child("y"), v->y);
    FromXml(node.child("z"), v->z);
    v->SetVecStr(node.child("VecStr").text().as_string());
}
template <typename T>
void FromXml(const pugi::xml_node& node, std::shared_ptr<T>& v) {
    v = std::make_shared<T>();
    if (!IsNil(node)) {
        v->FromXml(node);
    }
}
template <typename T>
void FromXml(const pugi::xml_node& node, std::vector<T>& v) {
    v.clear();
    // Children with other names are skipped, and the items keep their document order.
    for (pugi::xml_node child : node.children("item")) {
        T item{};
        FromXml(child, item);
        v.push_back(std::move(item));
    }
}
template <typename T>
void FromXml(const pugi::xml_node& node, std::shared_ptr<std::vector<T>>& v) {
    // The nil mark is what separates a null list from an empty one here, since both have no "item"
    // children.
    if (IsNil(node)) {
        v = nullptr;
        return;
    }
    v = std::make_shared<std::vector<T>>();
    FromXml(node, *v);
}
template <typename V>
void FromXml(const pugi::xml_node& node, OrderedMap<std::int32_t, V>& v) {
    v.clear();
    for (pugi::xml_node child : node.children("entry")) {
        ParseResult<std::int32_t> key = ParseInt32(child.attribute("key").as_string());
        if (!key) {
            // The failing child is passed on, so the message names "entry" rather than the map's
            // element.
            XmlFail(child, "a key that is not a whole number");
        }
        V value{};
        FromXml(child, value);
        v.insert_or_assign(key.value, std::move(value));
    }
}

// The child element `name` of node read into v; a missing element keeps v.
template <typename T>
void FromXmlChild(const pugi::xml_node& node, const char* name, T& v) {
    // pugixml returns a null node for an absent child, which tests false, so the default the
    // caller put in v stands.
    pugi::xml_node child = node.child(name);
    if (child) {
        FromXml(child, v);
    }
}

}  // namespace farsail::scene::layoutcodec
