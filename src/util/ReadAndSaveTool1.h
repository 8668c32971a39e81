#pragma once
// Bases of the build-time asset classes: read an asset by its asset path (the
// bundle loader or the built-in resources) with a factory's default for a
// missing asset, and save with the checked save of SerializeHelper1.
//
// Each asset class derives from ReadAndSaveTool1 with itself as T
// (class SkillAsset : public ReadAndSaveTool1<SkillAsset>) and provides the
// AssetCodec members. A missing asset gives exactly what the factory returns and
// touches no file; bytes that do not decode as T are an error naming the path.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include "platform/base/PlatformService.h"

#include "platform/base/AssetSource.h"
#include "platform/engine/Log.h"
#include "util/DelegateCenter.h"
#include "util/SerializeHelper1.h"

namespace farsail::detail {

template <typename T>
Result<std::shared_ptr<T>> DecodeAsset(const std::string& readPath, const std::optional<std::string>& bytes,
                                       const DelegateCenter::NewT<T>& newT) {
    if (!bytes) {
        return newT();
    }
    Result<std::shared_ptr<T>> obj = SerializeHelper1::MemoryToInstance<T>(*bytes);
    if (!obj) {
        engine::Log::Error("资源解析失败:" + readPath + ": " + obj.error());
        return Error{readPath + ": " + obj.error()};
    }
    return obj;
}

}  // namespace farsail::detail

template <typename T>
class ReadAndSaveTool1 {
public:
    // The asset readPath (".bytes" through the bundle loader), or newT() when there is none.
    static farsail::Result<std::shared_ptr<T>> Read(const std::string& readPath,
                                                    const DelegateCenter::NewT<T>& newT) {
        return farsail::detail::DecodeAsset<T>(
            readPath, farsail::PlatformService<farsail::AssetSource>::Get().LoadAsset(readPath, ".bytes"),
            newT);
    }

    // The same, from the package's built-in resources.
    static farsail::Result<std::shared_ptr<T>> ReadByResources(const std::string& readPath,
                                                               const DelegateCenter::NewT<T>& newT) {
        return farsail::detail::DecodeAsset<T>(
            readPath, farsail::PlatformService<farsail::AssetSource>::Get().LoadBuiltinText(readPath), newT);
    }

    // The checked save of this object to savePath.
    farsail::Result<void> Save(const std::string& savePath) const {
        return SerializeHelper1::InstaceToFile<T>(static_cast<const T&>(*this), savePath);
    }

    // Deletes the file at path; a missing file is logged.
    static void Del(const std::string& path) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) || !std::filesystem::remove(path, ec)) {
            farsail::engine::Log::Error("找不到可删除的文件:" + path);
        }
    }

protected:
    ReadAndSaveTool1() = default;
};

// The same reading and saving for a T that does not derive from the base (the
// byte tables read a map from row key to row; specialise AssetCodec for it).
class ReadAndSaveToolSomeOne {
public:
    template <typename T>
    static farsail::Result<std::shared_ptr<T>> Read(const std::string& readPath,
                                                    const DelegateCenter::NewT<T>& newT) {
        return farsail::detail::DecodeAsset<T>(
            readPath, farsail::PlatformService<farsail::AssetSource>::Get().LoadAsset(readPath, ".bytes"),
            newT);
    }

    template <typename T>
    static farsail::Result<void> Save(const T& t, const std::string& savePath) {
        return SerializeHelper1::InstaceToFile<T>(t, savePath);
    }
};
