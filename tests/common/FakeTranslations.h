#pragma once
// Translation dictionaries for tests: the dictionaries a test builds are those of
// the live table manager, as TableMgr::Init would build them, and the StringTool
// front-ends read them. Config's language and server channel are set for the
// lifetime of the object and restored after; the dictionaries are dropped again.
#include <optional>
#include <string>

#include "boot/Config.h"
#include "tables/manager/TableMgr.h"

namespace farsail::testing {

class FakeTranslations {
public:
    using Dictionary = std::optional<tables::TextMap> TableMgr::*;

    explicit FakeTranslations(Language language = Language::chinese, int channel = 1)
        : m_oldLanguage(Config::language), m_oldChannel(Config::ServerChannel) {
        Config::language = language;
        Config::ServerChannel = channel;
    }
    ~FakeTranslations() {
        if (TableMgr::Exists()) {
            for (Dictionary d : {&TableMgr::gameMscs, &TableMgr::configMscs, &TableMgr::RepeatIds,
                                 &TableMgr::prefabMscs, &TableMgr::guideMscs, &TableMgr::activeConfigMscs}) {
                (TableMgr::Instance().*d).reset();
            }
        }
        Config::language = m_oldLanguage;
        Config::ServerChannel = m_oldChannel;
    }
    FakeTranslations(const FakeTranslations&) = delete;
    FakeTranslations& operator=(const FakeTranslations&) = delete;

    // Builds the dictionary of the live manager (empty) and returns it for filling.
    tables::TextMap& Build(Dictionary dictionary) {
        std::optional<tables::TextMap>& slot = TableMgr::Instance().*dictionary;
        if (!slot) {
            slot.emplace();
        }
        return *slot;
    }

private:
    Language m_oldLanguage;
    int m_oldChannel;
};

}  // namespace farsail::testing
