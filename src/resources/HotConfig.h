#pragma once
// HotConfig: the resource folder names of the game, the marker of language-variant
// bundles and the addresses of the resource server and the picture upload.
#include <string>
#include <string_view>

#include "boot/BuildSettings.h"

class HotConfig {
public:
    static constexpr std::string_view artFlag = "\xE2\x86\x95";  // "↕"
    // A bundle whose name contains this marker exists once per language.
    static constexpr std::string_view ArtABFlag = "artaart";
    static constexpr std::string_view FChinese = "fchinese";
    static constexpr std::string_view UIAnimation = "Res/animation/";
    static constexpr std::string_view UIAltasPath = "Res/atlas/";
    static constexpr std::string_view UITexturePath = "Res/Image/ChangeImage/";
    static constexpr std::string_view UIFChinesePath = "Res/FChinese/ChangeImage/";
    static constexpr std::string_view UIEnglishPath = "Res/English/ChangeImage/";
    static constexpr std::string_view PrefabPath = "Res/Prefab/";
    static constexpr std::string_view EffectPrefabPath = "Res/effectold/";
    static constexpr std::string_view EffectNewPrefabPath = "Res/effect/";
    static constexpr std::string_view AudioPath = "Res/music/";
    static constexpr std::string_view TabelPath = "Res/table/";
    static constexpr std::string_view TabelPath8 = "Res/table8/";
    static constexpr std::string_view SkelPrefab = "Res/Spine/";
    static constexpr std::string_view SceneBin = "Res/AutoMesh";
    static constexpr std::string_view SkillBin = "Res/Skill";
    static constexpr std::string_view SkillBin8 = "Res/Skill8";
    static constexpr std::string_view StoryBin = "Res/StoryAndAI";
    static constexpr std::string_view HotScrBin = "Res/hotscript";
    static constexpr std::string_view TableBytes = "Res/tableByte/";
    // Base address of the resource server (https, no trailing '/').
    static constexpr std::string_view DownURL = farsail::build::kResourceServerAddress;
    static constexpr std::string_view DownVersionURL = "";
    // Picture-upload endpoint of a developer tool.
    static constexpr std::string_view UpURL = farsail::build::kPictureUploadAddress;

    // The art table of the current language: Config::GetCurLanguage() + "_artab".
    static std::string ArtReadPath();
    // Build-time paths of the art tables below the data folder.
    static std::string ArtWritePath();
    static std::string GetArtWritePath(std::string_view language);
};
