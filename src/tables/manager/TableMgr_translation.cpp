// TableMgr: the translation dictionaries, built by the first five Init steps for
// the language set at that moment. Rows are visited in table order; a row with an
// empty key cell is skipped and the first row of a repeated key wins.
#include "boot/Config.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/LanguageLogic.h"
#include "util/StringTool.h"

namespace {

bool IsIntText(const std::string& text) {
    return StringTool::IsInt(std::string_view(text));
}

// Adds key -> value unless the key is empty or already there.
void AddFirst(farsail::tables::TextMap& map, const std::string& key, const std::string& value) {
    if (!key.empty()) {
        map.emplace(key, value);
    }
}

}  // namespace

void TableMgr::InitGameMscs() {
    // Set before the language check, so for chinese the map exists but is empty. A later call
    // starts from an empty map again.
    gameMscs.emplace();
    const Language language = Config::language;
    if (language == Language::chinese) {
        return;
    }
    const auto table = TableCache::Instance().gamemsgTable();
    gameMscs->reserve(table->size());
    for (const auto& [key, row] : *table) {
        if (row->inscript.empty() || gameMscs->contains(row->inscript)) {
            continue;
        }
        if (language == Language::FChinese) {
            // A row whose tw is just a number adds nothing and leaves its key free, so a later row
            // with the same inscript can still supply the text.
            if (!IsIntText(row->tw)) {
                AddFirst(*gameMscs, row->inscript, row->tw);
            }
        } else if (language == Language::English && !IsIntText(row->inscript)) {
            AddFirst(*gameMscs, row->inscript, row->English);
        }
    }
}

void TableMgr::InitConfigMscs() {
    // Filled before the language check, so the repeat ids are there for chinese too.
    RepeatIds.emplace();
    const std::shared_ptr<LanguageLogic> logic = LanguageLogic::Read();
    for (const auto& [from, to] : logic->RepeatIds) {
        RepeatIds->emplace(from, to);
    }
    configMscs.emplace();
    activeConfigMscs.emplace();
    const Language language = Config::language;
    if (language == Language::chinese) {
        return;
    }
    const auto table = TableCache::Instance().translateAllTable();
    configMscs->reserve(table->size());
    for (const auto& [key, row] : *table) {
        // This map is keyed by tableName, not by the source text as gameMscs is; a row still needs
        // a non-empty inscript to count.
        if (row->inscript.empty() || row->tableName.empty() || configMscs->contains(row->tableName)) {
            continue;
        }
        if (language == Language::FChinese) {
            if (!row->tw.empty() && !IsIntText(row->tw)) {
                configMscs->emplace(row->tableName, row->tw);
            }
        } else if (language == Language::English && !IsIntText(row->English)) {
            // Such a row goes into two maps: here under its source text and below under its
            // tableName. This happens only for English, so activeConfigMscs stays empty in other
            // languages.
            if (row->tableName.find("active_language") != std::string::npos) {
                AddFirst(*activeConfigMscs, row->inscript, row->English);
            }
            configMscs->emplace(row->tableName, row->English);
        }
    }
}

namespace {

// The steps of the window-template and guide texts, one rule for both tables.
template <typename Table>
void FillTemplateTexts(farsail::tables::TextMap& map, const Table& table) {
    const Language language = Config::language;
    if (language == Language::chinese) {
        return;
    }
    map.reserve(table.size());
    for (const auto& [key, row] : table) {
        // A key that is already present is skipped before its text is looked at, so a later row
        // can't replace an earlier text.
        if (row->inscript.empty() || map.contains(row->inscript)) {
            continue;
        }
        if (language == Language::FChinese) {
            // An empty or numeric tw does not claim the key, so a later row with the same inscript
            // may still fill it.
            if (!row->tw.empty() && !IsIntText(row->tw)) {
                map.emplace(row->inscript, row->tw);
            }
        } else if (language == Language::English && !IsIntText(row->inscript)) {
            map.emplace(row->inscript, row->English);
        }
    }
}

}  // namespace

// The map has to be set first, because FillTemplateTexts adds to an existing map and returns early
// for chinese, leaving it empty but present.
void TableMgr::InitPrefabMscs() {
    prefabMscs.emplace();
    FillTemplateTexts(*prefabMscs, *TableCache::Instance().msgsinprefabTable());
}

// Same order as InitPrefabMscs: a fresh map first, then the shared fill, so a repeated call keeps
// nothing of the earlier language.
void TableMgr::InitGuideMscs() {
    guideMscs.emplace();
    FillTemplateTexts(*guideMscs, *TableCache::Instance().guidemsgTable());
}

void TableMgr::InitStoryMscs() {
    // Unlike the other dictionaries, this one stays unset when the language has no story texts,
    // and the StoryChinese lookup then answers nullopt. The reset also drops a map built for an
    // earlier language.
    StoryChinese.reset();
    const Language language = Config::language;
    if (language != Language::FChinese && language != Language::English) {
        return;
    }
    StoryChinese.emplace();
    const auto table = TableCache::Instance().storychineseTable();
    StoryChinese->reserve(table->size());
    for (const auto& [key, row] : *table) {
        if (row->inscript.empty() || StoryChinese->contains(row->inscript)) {
            continue;
        }
        if (language == Language::FChinese) {
            if (!IsIntText(row->fchinese)) {
                StoryChinese->emplace(row->inscript, row->fchinese);
            }
        } else if (!IsIntText(row->inscript)) {
            // Only English gets here, since other languages returned above. The number test is on
            // the source text, not on the translation.
            StoryChinese->emplace(row->inscript, row->english);
        }
    }
}
