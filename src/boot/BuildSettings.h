#pragma once
// Values fixed when the package is built: addresses, store ids and package names.
// Every built-in address of the client lives here, each with its meaning; code
// never repeats one of these literals.
#include <string_view>

namespace farsail::build {

// Base address of every game-server request; https, ends in '/'.
inline constexpr std::string_view kGameServerAddress = "https://gs.yuanfan.example/";
// Numeric id of the app on the App Store, used by the "itms-apps://" store jump.
inline constexpr std::string_view kAppleStoreId = "0000000000";
// Public address probed to learn whether Google can be reached (HEAD, 3000 ms).
inline constexpr std::string_view kGoogleProbeAddress = "https://www.google.com/";
// Package of the Android market app.
inline constexpr std::string_view kAndroidMarketPackage = "com.android.vending";

}  // namespace farsail::build
