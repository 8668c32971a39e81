#pragma once
// Serialised asset storage: the one layer through which the build-time assets
// (build settings, scene layout caches, story and skill graphs, curves, language
// data, byte tables, UI-flow trees) are turned into bytes and back.
//
// Encoding: AssetCodec.h (one fixed reader per class). Saving is checked: the
// bytes are written to the scratch file CachePath(), read back and re-encoded,
// and only an identical round trip replaces the target, atomically; otherwise
// the target keeps its content and the failure is returned. Reading never
// creates files. Main thread only: checked saves share the scratch file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/AssetCodec.h"
#include "platform/base/Result.h"
#include "platform/engine/Log.h"

class StreamHelper1 {
public:
    // Opens `path` for reading and hands the stream to `callback`; a missing file is
    // an error and is not created. The stream is closed also when callback throws.
    static farsail::Result<void> ReadFileStream(const std::string& path,
                                                const std::function<void(std::istream&)>& callback);
    // Replaces the file with exactly `bytes` (atomically; folders created).
    static farsail::Result<void> WriteMemoryStream(const std::string& path, std::string_view bytes);
};

class SerializeHelper1 {
public:
    // Encoded bytes of `obj`.
    template <typename T>
    static std::string FormatInstanceToMemory(const T& obj) {
        using Codec = farsail::AssetCodec<T>;
        return farsail::asset::Encode(Codec::Tag(), [&](farsail::asset::Writer& w) { Codec::Pack(w, obj); });
    }

    template <typename T>
    static std::vector<uint8_t> ToBytes(const T& obj) {
        std::string bytes = FormatInstanceToMemory(obj);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Decodes bytes written for T; an asset of another class, or broken bytes, is an error.
    template <typename T>
    static farsail::Result<std::shared_ptr<T>> MemoryToInstance(std::string_view bytes) {
        using Codec = farsail::AssetCodec<T>;
        auto obj = std::make_shared<T>();
        farsail::Result<void> decoded = farsail::asset::Decode(
            bytes, Codec::Tag(), [&](const farsail::asset::Node& n) { Codec::Unpack(n, *obj); });
        if (!decoded) {
            return farsail::Error{decoded.error()};
        }
        return obj;
    }

    template <typename T>
    static farsail::Result<std::shared_ptr<T>> ToInstance(const std::vector<uint8_t>& bytes) {
        return MemoryToInstance<T>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // The byte tables' reader; the same decoding.
    template <typename T>
    static farsail::Result<std::shared_ptr<T>> MemoryToInstanceTab(std::string_view bytes) {
        return MemoryToInstance<T>(bytes);
    }

    template <typename T>
    static farsail::Result<std::shared_ptr<T>> FileToInstance(const std::string& path) {
        farsail::Result<std::string> bytes = ReadAssetFile(path);
        if (!bytes) {
            return farsail::Error{bytes.error()};
        }
        farsail::Result<std::shared_ptr<T>> obj = MemoryToInstance<T>(*bytes);
        if (!obj) {
            return farsail::Error{path + ": " + obj.error()};
        }
        return obj;
    }

    // The checked save (see the top of this file).
    template <typename T>
    static farsail::Result<void> InstaceToFile(const T& obj, const std::string& path) {
        return SaveChecked(
            path, [&] { return FormatInstanceToMemory(obj); }, &Reencode<T>);
    }

    // The checked save of the bytes `encode` makes; `reencode` reads bytes back and
    // encodes them again (the round trip must give the same bytes).
    static farsail::Result<void> SaveChecked(
        const std::string& path, const std::function<std::string()>& encode,
        const std::function<farsail::Result<std::string>(std::string_view)>& reencode);

    // Whether `bytes` read back as T and encode to the same bytes again; a failure is
    // logged as "系列化失败:" and the reason.
    template <typename T>
    static bool IsSerializeIsRight(std::string_view bytes) {
        return CheckRoundTrip<T>(bytes).ok();
    }

    // Scratch file of the round-trip check: the data folder + "/Test/cache.bin".
    static std::string CachePath();

    // `name` with every ".bin" and then every ".bytes" replaced by ".XML".
    static std::string XmlName(const std::string& name);

    // Writes obj as XML (T::ToXml(pugi::xml_node&)) to XmlName(name), replacing the file.
    template <typename T>
    static farsail::Result<void> XMLInstaceToFile(const T& obj, const std::string& name) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child(std::string(farsail::AssetCodec<T>::Tag()).c_str());
        obj.ToXml(root);
        return WriteXml(doc, XmlName(name));
    }

    // Reads XmlName(name) (T::FromXml(const pugi::xml_node&), which throws DecodeError);
    // a missing or broken file is an error, and no file is created or changed.
    template <typename T>
    static farsail::Result<std::shared_ptr<T>> XMLFileToInstance(const std::string& name) {
        pugi::xml_document doc;
        const std::string path = XmlName(name);
        if (farsail::Result<void> loaded = LoadXml(doc, path); !loaded) {
            return farsail::Error{loaded.error()};
        }
        const std::string tag(farsail::AssetCodec<T>::Tag());
        pugi::xml_node root = doc.child(tag.c_str());
        if (!root) {
            return farsail::Error{path + ": no " + tag + " element"};
        }
        auto obj = std::make_shared<T>();
        try {
            obj->FromXml(root);
        } catch (const farsail::asset::DecodeError& e) {
            return farsail::Error{path + ": " + e.what()};
        }
        return obj;
    }

private:
    template <typename T>
    static farsail::Result<void> CheckRoundTrip(std::string_view bytes) {
        return CheckRoundTrip(bytes, &Reencode<T>);
    }
    // The same through any re-encoder.
    static farsail::Result<void> CheckRoundTrip(
        std::string_view bytes,
        const std::function<farsail::Result<std::string>(std::string_view)>& reencode);

    // Bytes written for T, decoded and encoded again.
    template <typename T>
    static farsail::Result<std::string> Reencode(std::string_view bytes) {
        farsail::Result<std::shared_ptr<T>> back = MemoryToInstance<T>(bytes);
        if (!back) {
            return farsail::Error{back.error()};
        }
        return FormatInstanceToMemory(**back);
    }

    static farsail::Result<std::string> ReadAssetFile(const std::string& path);
    static farsail::Result<void> WriteXml(const pugi::xml_document& doc, const std::string& path);
    static farsail::Result<void> LoadXml(pugi::xml_document& doc, const std::string& path);
};
