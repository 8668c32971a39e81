#pragma once
// GameTools: the static blackboard of game-wide flags and values.
//
// Each field has one meaning, set before first use, and lives for the whole
// process; nothing reinitialises them (the re-login reset leaves them alone).
// Engine objects are weak handles and read as missing once destroyed.
// Main thread only, no locking.
//
// Sections: [flags] GameTools.cpp; [layout] GameTools_layout.cpp: interface grids (the
// first child is the template, cells are named "0", "1", ...), descendants, button
// states, skeleton anchor heights and the screen-shape factors; [sort] GameTools_sort.cpp:
// sorts of item tables (text key -> text cells, compared as 32-bit integers) and small
// maps, position access to int-keyed maps; [files] GameTools_files.cpp: text and file
// helpers, every caller path resolved under its base folder; GameTools_images.cpp:
// sprites and textures.
#include <array>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace farsail::engine {
class Asset;
class AssetBundle;
class Material;
class SceneLoad;
class Sprite;
class Template;
class TextAsset;
class Texture2D;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace farsail::engine
class CMDToolMain;

class GameTools {
public:
    // ---- flags and values shared by several parts of the client ------------------------------
    // A re-login has begun and start-up has not finished it yet.
    static inline bool IsReLogin = false;
    // Scene that the loading screen loads next ("0" is an error there).
    static inline std::string GotoSceneName;
    // The running scene load, started with its activation held back.
    static inline std::shared_ptr<farsail::engine::SceneLoad> mAsyncOperation;
    // The carrier object "Single" of every component singleton.
    static inline farsail::engine::Ref<farsail::engine::SceneObject> SingleGo;
    // The interface canvas root (its transform is the root of the interface).
    static inline farsail::engine::Ref<farsail::engine::SceneObject> Root;
    // The grey material of the interface: the material of the pop-up layer's image,
    // taken at every scene start of the window manager. Unset, greying gives images no
    // material.
    static inline farsail::engine::Ref<farsail::engine::Material> grey;
    // Toasts and warning texts are dropped while set.
    static inline bool isInLoginLoading = false;
    // Diagnostic log lines of window opening and request timing.
    static inline bool isOpenLog = true;
    // When the last queued request was sent (UTC); the minimum date until then.
    static inline std::chrono::sys_time<std::chrono::milliseconds> BeginTime =
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
    // Waiting-panel delay and slow-request threshold, in milliseconds.
    static inline int32_t ShowWaitMilliSeconds = 300;
    // Switch of the slow-request report "Common/CallSerLog".
    static inline bool WaitCallSerLog = false;
    // Replay speed of a battle; skill sounds are one clip per speed other than 1.
    static inline float speed = 1.0f;
    // Running log of fired story and skill triggers and chosen targets. Append with AppendRunLog.
    static inline std::string RunLog;
    // Display heights of trigger nodes in the graph editors, by kind name.
    static const farsail::OrderedMap<std::string, int32_t> StoryTriggerHeight;
    static const farsail::OrderedMap<std::string, int32_t> TriggerHeight;

    // ---- values with one outside user each -----------------------------------------------------
    // The movement joystick is held.
    static inline bool isPress = false;
    // Assets read from the download folder (path -> marker); absent (null) unless someone builds it.
    static inline std::shared_ptr<farsail::OrderedMap<std::string, int32_t>> DiffectAssets;
    // The server-document paths of the tooling use the "tryserverdoc" folders while set.
    static inline bool isPlanTest = false;

    // Resource version number.
    static int32_t VersionId() { return _versionId; }
    static void SetVersionId(int32_t value) { _versionId = value; }
    static inline int32_t _versionId = 0;

    // Bundles handed over by the asset loader, by their own bundle name; lives for the
    // whole process and is never emptied. The deferred bundle-file load reads it.
    static inline farsail::OrderedMap<std::string, farsail::engine::Ref<farsail::engine::AssetBundle>>
        needDel;
    // Adds the bundle under its name unless that name is there already; a missing or
    // unloaded bundle is ignored. Unloads nothing.
    static void ClearAssetBundle(farsail::engine::AssetBundle* bundle);

    // Appends `line` to RunLog. The log keeps the newest entries only: past
    // kMaxRunLogBytes the oldest whole entries (each starts with '\n') are dropped.
    static void AppendRunLog(std::string_view line);
    static constexpr size_t kMaxRunLogBytes = 1u << 20;

    // ================================================================ [layout]
    using Transform = farsail::engine::Transform;

    // Largest cell count of one grid call; beyond it (or below 0) a call logs and does nothing.
    static constexpr int32_t kMaxGridCells = 4096;

    // Makes exactly num cells of grid visible, in index order: grows by cloning child 0
    // (scale 1, named by index), hides surplus children. Precondition: num > 0 needs a child.
    static std::vector<Transform*> AddChilds(int32_t num, Transform* grid);
    // AddChilds over every child but the last, which is left alone; children keep their
    // names when the grid does not grow, and clones go after the last child.
    static std::vector<Transform*> AddChildsOutLast(int32_t num, Transform* grid);
    // AddChilds cloning new cells from the child at index. Precondition: that child exists.
    static std::vector<Transform*> AddChildsByIndex(int32_t num, Transform* grid, int32_t index);
    // AddChilds, then every returned cell hidden.
    static std::vector<Transform*> AddChildsUseFalse(int32_t num, Transform* grid);

    using RectTransform = farsail::engine::ui::RectTransform;
    // AddChilds, then every cell at the anchored position (0, 0).
    static std::vector<RectTransform*> AddChildsRT(int32_t num, Transform* grid);
    // Reads child 0's x and y scale first; AddChilds; every cell at the anchored position
    // (0, 0) with the local scale (x, y, 0). Precondition: the grid has a child.
    static std::vector<RectTransform*> AddChildsDonChangeScan(int32_t num, Transform* grid);
    // AddChilds, then cell i at the anchored position space * i.
    static std::vector<Transform*> AddChilds(int32_t num, Transform* grid, farsail::engine::Vec2 space);
    // Cells in rows of widthNum, the children of each row mirrored (the last column
    // first): result[k] is the cell shown at column k mod widthNum, row k div widthNum,
    // placed at widthspace * column + heightspace * row. A partial last row is mirrored
    // within its own length. widthNum below 1 logs an error and does nothing.
    static std::vector<Transform*> AddChildsDiffPos(int32_t num, int32_t widthNum, Transform* grid,
                                                    farsail::engine::Vec2 widthspace,
                                                    farsail::engine::Vec2 heightspace);

    // Clones child under father with scale 1, local position 0 and the anchored position
    // (pos.x, pos.y); returns the clone.
    static farsail::engine::SceneObject* AddChild(Transform* father, farsail::engine::SceneObject* child,
                                                  farsail::engine::Vec3 pos = {});
    // Moves child under father keeping its world position and local scale, at the 3D
    // anchored position 0.
    static void SetParent(Transform* child, Transform* father);
    // Once start-up has chosen the canvas size (GameRuningData), the element's rectangle
    // gets that size; before that nothing changes. Null logs "error: myTran is null".
    static void SetAnchor(Transform* myTran);

    // (left, top, right, bottom) of the interface root Root, from its world or local corners.
    static farsail::engine::Vec4 WorldScreenFourPos();
    static farsail::engine::Vec4 LocalScreenFourPos();
    // Corners bottom-left, top-left, top-right, bottom-right; zeros without a rectangle.
    static std::array<farsail::engine::Vec3, 4> GetWorldCorners(Transform* tran);
    static std::array<farsail::engine::Vec3, 4> GetLocalCorners(Transform* tran);

    // The direct children of go, in order.
    static std::vector<Transform*> GetChilds(Transform* go);
    // Result of the last GetAllObj: father, then its descendants depth first.
    static inline std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> allobjs;
    static void GetAllObj(Transform* father, bool clear);
    // Toggles the child "click" of button; the new state (false without such a child).
    static bool ClickButtonState(Transform* button);
    static void SetButtonState(Transform* button, bool isActive);
    // name with every "(Clone)" removed.
    static std::string DeleteClone(std::string_view name);
    // Marks target to survive scene loads; a missing target is ignored.
    static void DontDestroyOnLoad(farsail::engine::SceneObject* target);

    // Skeleton anchor heights (top, middle, down) by skeleton id; absent until AddSkelPos.
    using SkelHeights = std::array<float, 3>;
    static inline std::shared_ptr<farsail::OrderedMap<int32_t, SkelHeights>> skelPos;
    // Creates skelPos once and fills it from the table text "spineposcache"
    // ("id:top:middle:down|..."); a bad entry, a repeated id or a missing table stops the
    // reading with a logged error, keeping the entries read before.
    static void AddSkelPos();
    // Reads one "spineposcache" text into skelPos (which must exist).
    [[nodiscard]] static farsail::Result<void> ParseSkelPos(std::string_view text);
    // The same reading into `into`: the first bad or repeated entry stops it with an
    // error, keeping the entries read before (GameRuningData reads the table alike).
    [[nodiscard]] static farsail::Result<void> ParseSkelPos(std::string_view text,
                                                            farsail::OrderedMap<int32_t, SkelHeights>& into);
    // Places item's children "top", "middle" and "down" at the heights of id; nothing
    // before the table arrived, for an unknown id or without a child "top".
    static void SetSkelPos(int32_t id, Transform* item);
    // SetSkelPos over the given heights (null: nothing).
    static void PlaceSkelAnchors(const farsail::OrderedMap<int32_t, SkelHeights>* heights, int32_t id,
                                 Transform* item);

    // Screen-shape factors of the current screen (w x h pixels), single precision.
    static float PhoneScan();
    static float PhoneScanUnionShip() { return PhoneScan(); }
    static float PhoneScanJian();
    static float PhoneScanAddDistance();
    static float PhoneMain();
    static float PhoneFeiScan();
    static float PhoneFeiScan1();
    static float PhoneLianScan() { return PhoneFeiScan1(); }
    static float PhoneBigScan();
    static float GetScreenSclanX();
    static float TerrainRota();
    static float CameraFieldView();
    static float SceneDis() { return CameraFieldView(); }
    static float ScreenRealHigh();

    // Kept for the script assembly; they do nothing (AddMir records while isMiring).
    static inline std::vector<int32_t> MirIndexs;
    static inline bool isMiring = false;
    static inline bool isLoadedbg = false;
    static void UseItem(int32_t itemId, std::string_view msc, const std::function<void()>& callback) {}
    static void BeginLogin() {}
    static void ShowGotoWarn(bool isZhenbing, const std::function<void()>& callback) {}
    static void ShowMirEffect(int32_t index) {}
    static void MirEnd() {}
    static void SetMinBgSpite(int32_t minId, const std::function<void()>& callback) {}
    static void LoadMinBg() {}
    // Return no effect object.
    static farsail::engine::SceneObject* PlayEffect(const std::string& name, Transform* father,
                                                    float distanceTime, float scan, bool isLoop,
                                                    const std::function<void()>& callback) {
        return nullptr;
    }
    static farsail::engine::SceneObject* PlayEffectByOpenUI(const std::string& name, Transform* father,
                                                            float distanceTime, float scan, bool isLoop,
                                                            const std::function<void()>& callback) {
        return nullptr;
    }
    static std::string GetMirIcon(int32_t index) { return {}; }
    static std::string GetMirMsc(int32_t index) { return {}; }
    static void AddMir(int32_t index) {
        if (isMiring) {
            MirIndexs.push_back(index);
        }
    }
    static void LoadSkelMinterImage() { isLoadedbg = true; }

    // ================================================================ [sort]
    // Item table: text key -> text cells; field table: text key -> field name -> text.
    using ItemTable = farsail::OrderedMap<std::string, std::vector<std::string>>;
    using FieldTable = farsail::OrderedMap<std::string, farsail::OrderedMap<std::string, std::string>>;

    // Every sort below fails (naming the key, column or field) on a cell that is not a
    // 32-bit decimal integer, a column outside a row, a missing field or a repeated key,
    // and then leaves the caller's map as it was.

    // Ascending by column sortIndex, by selection (rows of equal value do not keep their order).
    [[nodiscard]] static farsail::Result<void> Sort(ItemTable& itemDatas, int32_t sortIndex);
    // Descending by the columns, by selection with CompareTo; logs "index0:index1:index2".
    [[nodiscard]] static farsail::Result<void> SortThree(int32_t index0, int32_t index1, int32_t index2,
                                                         ItemTable& itemDatas);
    [[nodiscard]] static farsail::Result<void> SortFour(int32_t index0, int32_t index1, int32_t index2,
                                                        int32_t index3, ItemTable& itemDatas);
    [[nodiscard]] static farsail::Result<void> SortFive(int32_t index0, int32_t index1, int32_t index2,
                                                        int32_t index3, int32_t index4, ItemTable& itemDatas);
    // Rows of datas ascending by column num, added to itemDatas.
    [[nodiscard]] static farsail::Result<void> Sort(ItemTable& itemDatas, int32_t num,
                                                    const ItemTable& datas);
    // Groups by the text of column num0 (in order of first appearance), each group
    // ascending by column num1; itemDatas is refilled.
    [[nodiscard]] static farsail::Result<void> SortTwice(ItemTable& itemDatas, int32_t num0, int32_t num1);
    // The deciding column is the first listed one whose texts differ (else the last);
    // true when s1's value there is below s2's.
    [[nodiscard]] static farsail::Result<bool> CompareTo(int32_t index0, int32_t index1, int32_t index2,
                                                         const std::vector<std::string>& s1,
                                                         const std::vector<std::string>& s2);
    [[nodiscard]] static farsail::Result<bool> CompareTo(int32_t index0, int32_t index1, int32_t index2,
                                                         int32_t index3, const std::vector<std::string>& s1,
                                                         const std::vector<std::string>& s2);
    [[nodiscard]] static farsail::Result<bool> CompareTo(int32_t index0, int32_t index1, int32_t index2,
                                                         int32_t index3, int32_t index4,
                                                         const std::vector<std::string>& s1,
                                                         const std::vector<std::string>& s2);
    // Entries ascending by value, as a new map in the caller's place.
    static void Sort(farsail::OrderedMap<uint32_t, int32_t>& datas);
    // Rows ascending by the integer of field sortField; the same map is refilled.
    [[nodiscard]] static farsail::Result<void> SortDictionary(FieldTable& table, std::string_view sortField);

    // Value of the key at position index of the map's order. Precondition: index < size.
    template <class T>
    static const T& GetDictionaryItem(const farsail::OrderedMap<int32_t, T>& data, int32_t index) {
        assert(index >= 0 && static_cast<size_t>(index) < data.size() &&
               "GetDictionaryItem index out of range");
        return (data.begin() + index)->second;
    }
    // Removes the key at position index; the others keep their order. Precondition: index < size.
    template <class T>
    static void RemoveDictionaryItem(farsail::OrderedMap<int32_t, T>& data, int32_t index) {
        assert(index >= 0 && static_cast<size_t>(index) < data.size() &&
               "RemoveDictionaryItem index out of range");
        data.erase(data.begin() + index);
    }

    // ================================================================ [files]
    static std::string ChangeNumToStr(uint64_t num);
    // True for null, empty or only white space.
    static bool StringIsEmptyOrNull(std::optional<std::string_view> data);
    // The part after the last '/', or the whole text.
    static std::string GetLastPathName(std::string_view path);
    // data without its last UTF-16 code unit. Precondition: data not empty.
    static std::string RemoveLast(std::string_view data);
    // Every '/' -> '_', first character upper-cased when it is a to z. Precondition: not empty.
    static std::string ProtoPathToEnumStr(std::string_view path);
    // Lower case (ASCII letters) with every '\' -> '/'.
    static std::string GetBundlePath(std::string_view str);
    // Every key of dic to the log, one line each.
    template <class K, class V>
    static void PrintDictionKey(const farsail::OrderedMap<K, V>& dic) {
        for (const auto& entry : dic) {
            LogKey(entry.first);
        }
    }
    // The application's persistent data folder.
    static std::string CachePlayerDataPath();
    // Text of the file path under the persistent data folder, each line followed by "\n"
    // (a byte-order mark skipped). A missing file, or a path that leaves the folder, reads
    // as the empty text (the latter logged); nothing is created.
    static std::string LoadDataByFile(std::string_view path);
    // Replaces the file with the UTF-8 byte-order mark, myString and "\n" (invalid UTF-8
    // becomes U+FFFD); the file is written whole or not at all.
    [[nodiscard]] static farsail::Result<void> WriteByUTF8(const std::string& path,
                                                           std::string_view myString);
    // WriteByUTF8 on path under the persistent data folder; a path that leaves it fails.
    [[nodiscard]] static farsail::Result<void> WriteToCacheFile(std::string_view path,
                                                                std::string_view myString);
    // The UTF-8 bytes of the fixed text "字符串"; str is not read.
    static std::vector<uint8_t> SerializeStr(std::string_view str);

    // ---- asset bundles (GameTools_bundles.cpp)
    // Asset arrays kept by LoadAllAssets; nothing removes from it.
    static inline std::vector<std::vector<farsail::engine::Ref<farsail::engine::Asset>>> CacheAssets;
    // Unloads every loaded bundle with the objects loaded from it; needDel keeps its entries
    // (they read as missing from then on).
    static void ClearAllAssetBundle();
    // The text asset `name` of the bundle; null for none or no bundle.
    static farsail::engine::TextAsset* GetTextAsset(std::string_view name,
                                                    farsail::engine::AssetBundle* assetbundle);
    // Every template of the bundle is loaded; the bundle is registered; finish (when
    // given) gets the first, which is returned. Null when the bundle holds none.
    static farsail::engine::Template* GetAssetObject(
        farsail::engine::AssetBundle* assetbundle,
        const std::function<void(farsail::engine::Template*)>& finish);
    // Keeps all assets of a live bundle in CacheAssets; with isDestroy then unloads the
    // bundle, keeping the loaded objects.
    static void LoadAllAssets(farsail::engine::AssetBundle* ab, bool isDestroy);
    // The template named like the last segment of the bundle's name; null for none.
    static farsail::engine::Template* GetObjectFromAB(farsail::engine::AssetBundle* ab);
    // The sprite `path` of the image folder's "ChangeImage/" (in the language's variant)
    // into image; a missing sprite logs "找不到图片:" + path and leaves image unchanged.
    static void SetUIImage(farsail::engine::ui::Image* image, const std::string& path, bool iscommom = false);
    // Entry points kept for the script assembly; they do nothing.
    static void SetUIImageHaveBack(farsail::engine::ui::Image*, const std::string&,
                                   const std::function<void()>&) {}
    static void SetUIImageAutoSise(farsail::engine::ui::Image*, const std::string&) {}
    static void SetUITexture(farsail::engine::ui::Image*, const std::string&) {}

    // ---- images
    // A sprite of the current engine over the whole texture, named as the texture; none
    // for no texture.
    static farsail::engine::Sprite* GetSprite(farsail::engine::Texture2D* texture);
    // A new width x height texture of the current engine into which the encoded image (PNG
    // or JPEG) is decoded: it takes the image's own size and pixels. Bytes that do not
    // decode are logged and leave the texture at width x height, transparent black (sides
    // kept within the texture limits, platform/base/Limits.h). There is no Base64 step.
    static farsail::engine::Texture2D* Base64ToTexture2d(std::string_view bytes, int32_t width,
                                                         int32_t height);
    static farsail::engine::Sprite* GetSprite(std::string_view bytes, int32_t width, int32_t height);
    // Base64 (standard alphabet, padded) of the whole file.
    [[nodiscard]] static farsail::Result<std::string> Texture2dToBase64(const std::string& texture2d_path);

    // Build flags of this Android build.
    enum class GamePlatform { Android = 0, IOS = 1, PC = 2 };
    static constexpr GamePlatform OnGamePlatform = GamePlatform::Android;
    static constexpr bool isAndroid = true;
    static constexpr bool isIOS = false;
    static constexpr bool isEditor = false;

    // ---- developer helpers (GameTools_developer.cpp)
    // The command runner, made on first use with the application's data folder (every
    // "Assets" removed from it) as its working folder.
    static CMDToolMain& cmdTool();
    // The current branch of the project's git checkout ("git" "branch", the line marked
    // "*"); empty when none is marked. A start failure of git is raised.
    static std::string GetOnBanch();
    // GetOnBanch() is "PlannerTest".
    static bool IsPlanTestBanch();

    // Callback types of the toolbox and the asset path helpers.
    using Finish = std::function<void()>;
    template <class T>
    using FinishT = std::function<void(T t)>;
    using Finish01 = std::function<void(const std::string& t, const std::string& text)>;
    template <class T>
    using CalllBack = std::function<std::string(T t)>;
    using Finish02 =
        std::function<void(const std::string& name, farsail::engine::Ref<farsail::engine::EngineObject> go)>;
    using GetNum = std::function<uint32_t()>;
    using CutHandel =
        std::function<bool(std::chrono::sys_time<std::chrono::milliseconds>& beginTime, int32_t& haveChance,
                           int32_t& maxChance, int32_t& addChanceNeedTime)>;

private:
    static void LogKey(const std::string& key);
    template <class K>
    static void LogKey(const K& key) {
        LogKey(FormatKey(key));
    }
    static std::string FormatKey(int32_t key);
    static std::string FormatKey(int64_t key);
    static std::string FormatKey(uint32_t key);
};
