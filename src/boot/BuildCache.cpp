/*
 * Holds the build settings in two stored forms: a positional field array written by PackAsset and
 * read by UnpackAsset, and named XML elements written by ToXml and read by FromXml. Both readers
 * overwrite the object in place and throw DecodeError on bad content, so a throw partway leaves
 * the earlier fields already replaced. ReadData falls back to default settings when loading
 * reports an error, while WriteData hands its result to the caller. TakeChannelFromBuild then
 * derives the server channel from the loaded version text. A new field has to be added to both
 * pairs of methods.
 */
#include "boot/BuildCache.h"

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "boot/ConfigText.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"

using farsail::engine::Log;

namespace {

// Eleven single values plus the channel map. PackAsset writes this count and UnpackAsset demands
// it, so it must change together with the indices 0 to 11 used there.
constexpr size_t kFieldCount = 12;

std::shared_ptr<BuildCache> NewBuildCache() {
    return std::make_shared<BuildCache>();
}

// An absent element yields the fallback, but one that is present and does not parse throws, with
// the element's name and text in the message.
int XmlInt(const pugi::xml_node& node, const char* name, int fallback) {
    pugi::xml_node child = node.child(name);
    if (!child) {
        return fallback;
    }
    std::string_view text = child.text().get();
    farsail::ParseResult<int32_t> value = farsail::ParseInt32(text);
    if (!value) {
        throw farsail::asset::DecodeError(std::string(name) + ": not an integer: " + std::string(text));
    }
    return *value;
}

// Only the exact lower-case words count: "True" or "1" throws instead of becoming a value.
bool XmlBool(const pugi::xml_node& node, const char* name, bool fallback) {
    pugi::xml_node child = node.child(name);
    if (!child) {
        return fallback;
    }
    std::string_view text = child.text().get();
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    throw farsail::asset::DecodeError(std::string(name) + ": not true or false: " + std::string(text));
}

// The fallback applies only to an absent element; one that is present but empty gives an empty
// string.
std::string XmlText(const pugi::xml_node& node, const char* name, const std::string& fallback) {
    pugi::xml_node child = node.child(name);
    return child ? std::string(child.text().get()) : fallback;
}

}  // namespace

std::shared_ptr<BuildCache> BuildCache::ReadData() {
    farsail::Result<std::shared_ptr<BuildCache>> read = ReadByResources("BuildSet", NewBuildCache);
    if (!read) {
        // A failed read is logged and replaced by a fresh default object, so the caller is not
        // told of the failure.
        Log::Error("构建设置无效, 使用默认值: " + read.error());
        return NewBuildCache();
    }
    return *read;
}

farsail::Result<void> BuildCache::WriteData() const {
    return Save(farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() +
                "/Resources/BuildSet.bytes");
}

// Fields carry no names here, so their order is the format: swapping two lines makes UnpackAsset
// read the wrong values. The map goes last, as its size followed by name and flag pairs.
void BuildCache::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFieldCount);
    w.Str(difUseDefaltChannel);
    w.Bool(isUseDiff);
    w.Bool(isNeedCopyToEngine);
    w.Str(apkVersion);
    w.Int(resVersion);
    w.Int(scrVersion);
    w.Int(altasIndex);
    w.Int(abNameIndex);
    w.Int(hotIndex);
    w.Int(buildIndex);
    w.Bool(isAndroid);
    w.Map(channels.size());
    for (const auto& [name, on] : channels) {
        w.Str(name);
        w.Bool(on);
    }
}

void BuildCache::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFieldCount);
    difUseDefaltChannel = n.Field(0, "difUseDefaltChannel").Str();
    isUseDiff = n.Field(1, "isUseDiff").Bool();
    isNeedCopyToEngine = n.Field(2, "isNeedCopyToEngine").Bool();
    apkVersion = n.Field(3, "apkVersion").Str();
    resVersion = n.Field(4, "resVersion").Int32();
    scrVersion = n.Field(5, "scrVersion").Int32();
    altasIndex = n.Field(6, "altasIndex").Int32();
    abNameIndex = n.Field(7, "abNameIndex").Int32();
    hotIndex = n.Field(8, "hotIndex").Int32();
    buildIndex = n.Field(9, "buildIndex").Int32();
    isAndroid = n.Field(10, "isAndroid").Bool();
    farsail::asset::Node map = n.Field(11, "channels");
    // Drops entries the object already held; otherwise they would mix with the loaded ones or be
    // taken for repeats.
    channels.clear();
    for (size_t i = 0, size = map.MapSize(); i < size; ++i) {
        std::string name = map.Key(i).Str();
        // emplace does not overwrite, so a second entry with the same name reports false and is
        // rejected, even when both flags agree.
        if (!channels.emplace(name, map.Value(i).Bool()).second) {
            throw farsail::asset::DecodeError(map.Context() + ": repeated channel " + name);
        }
    }
}

void BuildCache::ToXml(pugi::xml_node& node) const {
    node.append_child("difUseDefaltChannel").text().set(difUseDefaltChannel.c_str());
    node.append_child("isUseDiff").text().set(isUseDiff ? "true" : "false");
    node.append_child("isNeedCopyToEngine").text().set(isNeedCopyToEngine ? "true" : "false");
    node.append_child("apkVersion").text().set(apkVersion.c_str());
    // Element order does not matter to FromXml, which looks each one up by name, but these names
    // must match the ones it asks for.
    for (auto [name, value] : {std::pair{"resVersion", resVersion}, std::pair{"scrVersion", scrVersion},
                               std::pair{"altasIndex", altasIndex}, std::pair{"abNameIndex", abNameIndex},
                               std::pair{"hotIndex", hotIndex}, std::pair{"buildIndex", buildIndex}}) {
        node.append_child(name).text().set(farsail::boot::DecimalText(value).c_str());
    }
    node.append_child("isAndroid").text().set(isAndroid ? "true" : "false");
    pugi::xml_node list = node.append_child("channels");
    for (const auto& [name, on] : channels) {
        pugi::xml_node entry = list.append_child("channel");
        entry.append_attribute("name").set_value(name.c_str());
        entry.append_attribute("on").set_value(on ? "true" : "false");
    }
}

// Each current value is passed as its own fallback, so an element the XML lacks leaves that field
// as it was.
void BuildCache::FromXml(const pugi::xml_node& node) {
    difUseDefaltChannel = XmlText(node, "difUseDefaltChannel", difUseDefaltChannel);
    isUseDiff = XmlBool(node, "isUseDiff", isUseDiff);
    isNeedCopyToEngine = XmlBool(node, "isNeedCopyToEngine", isNeedCopyToEngine);
    apkVersion = XmlText(node, "apkVersion", apkVersion);
    resVersion = XmlInt(node, "resVersion", resVersion);
    scrVersion = XmlInt(node, "scrVersion", scrVersion);
    altasIndex = XmlInt(node, "altasIndex", altasIndex);
    abNameIndex = XmlInt(node, "abNameIndex", abNameIndex);
    hotIndex = XmlInt(node, "hotIndex", hotIndex);
    buildIndex = XmlInt(node, "buildIndex", buildIndex);
    isAndroid = XmlBool(node, "isAndroid", isAndroid);
    // Unlike the single fields, channels do not survive a missing element: without a "channels"
    // node the loop runs zero times and the map stays empty.
    channels.clear();
    for (pugi::xml_node entry : node.child("channels").children("channel")) {
        std::string name = entry.attribute("name").value();
        std::string_view on = entry.attribute("on").value();
        // A missing "on" attribute reads as empty text and so throws too.
        if (on != "true" && on != "false") {
            throw farsail::asset::DecodeError("channels: not true or false for " + name);
        }
        if (!channels.emplace(name, on == "true").second) {
            throw farsail::asset::DecodeError("channels: repeated channel " + name);
        }
    }
}

namespace farsail::boot {

// Zero stands for a channel not yet set; any other value is kept and the build settings are
// ignored.
void TakeChannelFromBuild(const BuildCache& build) {
    if (Config::ServerChannel != 0) {
        return;
    }
    std::string_view version = build.apkVersion;
    // Takes the text before the first '_': "12_3.4" gives "12" and so channel 12. Without a '_',
    // find returns npos and the whole text must parse as a number.
    std::string_view first = version.substr(0, version.find('_'));
    farsail::ParseResult<int32_t> channel = farsail::ParseInt32(first);
    if (!channel) {
        Log::Error("构建设置的 apkVersion 没有渠道号, 渠道保持 0: \"" + build.apkVersion + "\"");
        return;
    }
    Config::ServerChannel = *channel;
}

}  // namespace farsail::boot
