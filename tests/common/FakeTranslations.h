#pragma once
// Translation dictionaries for tests: install one, fill the dictionaries it
// should have built, and the StringTool front-ends read them. Config's language
// and server channel are set for the lifetime of the object and restored after.
#include <map>
#include <optional>
#include <string>

#include "boot/Config.h"
#include "util/TranslationSource.h"

namespace farsail::testing {

class FakeTranslations : public TranslationSource {
public:
    explicit FakeTranslations(Language language = Language::chinese, int channel = 1)
        : m_oldLanguage(Config::language), m_oldChannel(Config::ServerChannel) {
        Config::language = language;
        Config::ServerChannel = channel;
        SetTranslationSourceProvider([this] { return this; });
    }
    ~FakeTranslations() override {
        SetTranslationSourceProvider({});
        Config::language = m_oldLanguage;
        Config::ServerChannel = m_oldChannel;
    }
    FakeTranslations(const FakeTranslations&) = delete;
    FakeTranslations& operator=(const FakeTranslations&) = delete;

    // Builds the dictionary (empty) and returns it for filling.
    std::map<std::string, std::string, std::less<>>& Build(TranslationDictionary dictionary) {
        auto& slot = m_dictionaries[static_cast<int>(dictionary)];
        if (!slot) {
            slot.emplace();
        }
        return *slot;
    }

    bool Built(TranslationDictionary dictionary) const override {
        return m_dictionaries[static_cast<int>(dictionary)].has_value();
    }
    const std::string* Find(TranslationDictionary dictionary, std::string_view key) const override {
        const auto& slot = m_dictionaries[static_cast<int>(dictionary)];
        if (!slot) {
            return nullptr;
        }
        auto it = slot->find(key);
        return it == slot->end() ? nullptr : &it->second;
    }

private:
    std::optional<std::map<std::string, std::string, std::less<>>> m_dictionaries[6];
    Language m_oldLanguage;
    int m_oldChannel;
};

}  // namespace farsail::testing
