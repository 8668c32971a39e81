// Front-ends of the asset loader for templates with fallbacks, fonts, texts, table
// splits and sprite folders. Each builds the asset path of its kind and hands it to a
// route of the bundle layer; all of them complete before they return.
#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneMainData.h"
#include "util/GameTools.h"

using farsail::engine::Asset;
using farsail::engine::Log;
using farsail::engine::Template;
using farsail::engine::TextAsset;

namespace {

// Turns a short resource path into a bundle name and passes it to one of the loader's DownLoad
// routes, then gives the caller a checked or decoded result. Most methods put the folder of their
// kind in front of the path, and BundleName maps the result to the bundle. The lambdas given to
// the routes capture locals by reference, which holds because a route calls back before it
// returns. Templates go through TemplateRoute, and most texts through TextRoute or
// GenericTextRoute, which differ in what happens when the bundle is missing.
std::string BundleName(std::string_view assetPath) {
    return GameTools::GetBundlePath(assetPath);
}

// Bytes of a text asset decoded as UTF-8 (invalid bytes become U+FFFD).
std::string Decode(const std::string& bytes) {
    return farsail::utf16::ToUtf8(farsail::utf16::FromUtf8(bytes));
}

// The template route: dependencies, then the first template of the bundle.
Template* TemplateRoute(AssetLoadOld& loader, std::string_view assetPath) {
    // The same bundle name serves both calls, and dependencies go first so that what the template
    // refers to is there when it is read.
    const std::string name = BundleName(assetPath);
    loader.LoadDepAsset(name, "", nullptr, false);
    // Stays null when the route does not call back, so callers see one failure value whatever the
    // cause.
    Template* found = nullptr;
    loader.DownLoadPrefabAsset(name, [&found](Template* t) { found = t; });
    return found;
}

// The text route handing decoded text: a missing bundle never calls back; a bundle
// without its text asset hands the empty text (after `onMissing`).
void TextRoute(AssetLoadOld& loader, const std::string& assetPath, const AssetLoadOld::StrFinish& finish,
               const std::function<void()>& onMissing = nullptr) {
    loader.DownLoadTextAsset(BundleName(assetPath), [&](TextAsset* text) {
        if (text == nullptr && onMissing)
            onMissing();
        // A missing asset and an asset of zero bytes both arrive as the empty text, so `finish`
        // cannot tell them apart.
        if (finish)
            finish(text == nullptr ? std::string() : Decode(text->Bytes()));
    });
}

// The generic route handing decoded text: the empty text for a missing bundle or asset.
void GenericTextRoute(AssetLoadOld& loader, const std::string& assetPath,
                      const AssetLoadOld::StrFinish& finish) {
    loader.DownLoadAsset(BundleName(assetPath), [&](Asset* asset) {
        // The generic route hands over a plain Asset, so the kind is tested before the
        // static_cast; casting an asset of another kind would be undefined behaviour.
        const auto* text = asset != nullptr && asset->Kind() == farsail::engine::AssetKind::Text
                               ? static_cast<const TextAsset*>(asset)
                               : nullptr;
        if (finish)
            finish(text == nullptr ? std::string() : Decode(text->Bytes()));
    });
}

}  // namespace

void AssetLoadOld::LoadUIPrefab(std::string_view path, const std::function<void(Template*)>& finish) {
    // `finish` runs once in either case and gets null when no template was found.
    Template* found = TemplateRoute(*this, Config::UIPrefabPath() + std::string(path));
    if (finish)
        finish(found);
}

// Tries up to four names and keeps the first that gives a template. For path "a/b" and scene text
// "3" these are "a/b3", "a/b", "Scene/caijiwu/ef_sc_caijiwu3" and "Scene/caijiwu/ef_sc_caijiwu",
// each below PrefabPath.
void AssetLoadOld::LoadInScenePrefab(std::string_view path, const std::function<void(Template*)>& finish) {
    const std::string scene = farsail::Format(SceneMainData::CurrentSceneNameInt());
    Template* found = nullptr;
    for (const std::string& item : {std::string(path), std::string("Scene/caijiwu/ef_sc_caijiwu")}) {
        found = TemplateRoute(*this, Config::PrefabPath() + item + scene);
        if (found == nullptr)
            found = TemplateRoute(*this, Config::PrefabPath() + item);
        // Without this break the shared fallback effect would replace a template already found for
        // `path`.
        if (found != nullptr)
            break;
    }
    if (finish)
        finish(found);
}

farsail::engine::SceneObject* AssetLoadOld::LoadPrefabQuick(std::string_view path,
                                                            farsail::engine::SceneObject* father) {
    Template* found = TemplateRoute(*this, Config::PrefabPath() + std::string(path));
    if (found == nullptr)
        return nullptr;
    // A null `father` is passed on as a null parent transform.
    return found->Instantiate(father != nullptr ? &father->GetTransform() : nullptr);
}

void AssetLoadOld::LoadFont(std::string_view path,
                            const std::function<void(farsail::engine::Font*)>& finish) {
    DownLoadAsset(BundleName("Res/font/" + std::string(path)), [&](Asset* asset) {
        auto* font = asset != nullptr && asset->Kind() == farsail::engine::AssetKind::Font
                         ? static_cast<farsail::engine::Font*>(asset)
                         : nullptr;
        if (finish)
            finish(font);
    });
}

// Returns null without trying when hot loading is off. The asset may be of a kind the caller does
// not expect, so its Kind must be checked before a cast. The second argument is ignored.
Asset* AssetLoadOld::LoadAssetQucik(std::string_view path, std::string_view) {
    if (!Config::IsOpenHot())
        return nullptr;
    Asset* found = nullptr;
    DownLoadAsset(BundleName(path), [&found](Asset* asset) { found = asset; });
    return found;
}

// Here `path` is already the full asset path, so no folder is put in front.
void AssetLoadOld::LoadTextAsset(std::string_view path, std::string_view, const TextAssetFinish& finish) {
    DownLoadTextAsset(BundleName(path), finish);
}

void AssetLoadOld::LoadText(std::string_view path, const StrFinish& finish) {
    const std::string assetPath = Config::TablePath() + std::string(path);
    TextRoute(*this, assetPath, finish, [&assetPath] { Log::Info(assetPath); });
}

void AssetLoadOld::LoadGuideText(std::string_view path, const StrFinish& finish) {
    TextRoute(*this, Config::GuidePath() + std::string(path), finish);
}

void AssetLoadOld::LoadCodeText(const StrFinish& finish) {
    TextRoute(*this, "Res/codehan", finish);
}

void AssetLoadOld::LoadCodeTextResources(const StrFinish& finish) {
    // Reads from the engine's Resources instead of a bundle, but keeps the same promise as
    // LoadCodeText for a missing text: `finish` gets the empty string.
    auto* text = farsail::engine::Resources::Load<TextAsset>("codehan");
    if (finish)
        finish(text == nullptr ? std::string() : Decode(text->Bytes()));
}

void AssetLoadOld::LoadGameText(std::string_view path, const StrFinish& finish) {
    TextRoute(*this, "Res/GameText/" + std::string(path), finish);
}

void AssetLoadOld::LoadResText(std::string_view path, const StrFinish& finish) {
    GenericTextRoute(*this, "Res/ResText/" + std::string(path), finish);
}

void AssetLoadOld::LoadTableText(std::string_view path, const StrFinish& finish, bool isUseEditor) {
    // With `isUseEditor` set nothing is loaded and `finish` is not called.
    if (isUseEditor)
        return;
    GenericTextRoute(*this, Config::TablePath() + std::string(path), finish);
}

void AssetLoadOld::LoadTableJson(std::string_view path, const StrFinish& finish) {
    GenericTextRoute(*this, Config::TableJsonPath() + std::string(path), finish);
}

// Cuts a table into rows at ⋚ and cells at ↕. The text "1↕a⋚\r\n2↕b" becomes the rows {"1","a"}
// and {"2","b"}.
void AssetLoadOld::LoadTableTextSplit(std::string_view path, const RowsFinish& finish) {
    const std::string assetPath = Config::TablePath() + std::string(path);
    DownLoadAsset(BundleName(assetPath), [&](Asset* asset) {
        // Null tells the caller that the table is missing or not a text; a table that was read
        // gives a pointer to its rows.
        if (asset == nullptr || asset->Kind() != farsail::engine::AssetKind::Text) {
            if (finish)
                finish(nullptr);
            return;
        }
        // The line break after a row mark is dropped, or the first cell of the next row would
        // start with it. `text` must stay alive through the loop because the split pieces are
        // views into it; the cells are copies.
        const std::string text =
            farsail::text::ReplaceAll(Decode(static_cast<TextAsset*>(asset)->Bytes()), "⋚\r\n", "⋚");
        std::vector<std::vector<std::string>> rows;
        for (std::string_view row : farsail::text::Split(text, u'⋚')) {
            std::vector<std::string> cells;
            for (std::string_view cell : farsail::text::Split(row, u'↕')) cells.emplace_back(cell);
            rows.push_back(std::move(cells));
        }
        // `rows` is a local of this lambda, so the pointer is good during the call and must not be
        // kept.
        if (finish)
            finish(&rows);
    });
}

void AssetLoadOld::LoadImageAsset(std::string_view path, std::string_view,
                                  const std::function<void(farsail::engine::Sprite*)>& finish) {
    DownLoadSpriteAsset(BundleName(path), finish);
}

void AssetLoadOld::LoadDirSprite(
    std::string_view dir, const std::string& str,
    const std::function<void(const std::vector<farsail::engine::Sprite*>*, const std::string&)>& callback,
    bool) {
    // `str` comes back to the callback unchanged, so a caller can tell its requests apart.
    DownLoadSpriteDirAsset(BundleName(Config::ImagePath() + std::string(dir)),
                           [&](const std::vector<farsail::engine::Sprite*>* sprites) {
                               if (callback)
                                   callback(sprites, str);
                           });
}

void AssetLoadOld::LoadTriggerClip(std::string_view path, const ClipFinish& finish) {
    if (path.empty()) {
        if (finish)
            finish(nullptr);
        return;
    }
    // The path is cut at its first dot: "audio/hit.wav" becomes "Res/audio/hit". A path without a
    // dot is logged and ends without a call of `finish`, unlike the empty path above.
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        Log::Error("找不到TriggerClip" + std::string(path));
        return;
    }
    std::string assetPath = "Res/" + std::string(path.substr(0, dot));
    // Under hot loading the spaces go before the bundle name is built, so "Res/my clip" is looked
    // up as "Res/myclip".
    if (Config::IsOpenHot())
        std::erase(assetPath, ' ');
    DownLoadAudioAsset(BundleName(assetPath), finish);
}
