#pragma once
// Values fixed when the package is built: addresses, store ids and package names.
// Every built-in address of the client lives here, each with its meaning; code
// never repeats one of these literals.
#include <array>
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

// Cipher settings shared with the game server (example values of this build).
// Key of the temporary login password: 16 ASCII characters (AES-128).
inline constexpr std::string_view kPwdKey = "Yf3kT9qLm2Wx7Bn4";
// Key of the "token" request header: 16 ASCII characters (AES-128).
inline constexpr std::string_view kServiceKey = "Vr8sJc1Hd6Qp5Zt0";
// Orders in which the three parts of a signed text are joined: each row names the
// part (0, 1, 2 as the signer lists them) that goes first, second and third. The
// time t picks row (t / kPartOrderStep) mod the number of rows.
using PartOrders = std::array<std::array<int, 3>, 3>;
// "token" header: parts session token 0, request url 1, time 2.
inline constexpr PartOrders kTokenPartOrders = {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}};
// Temporary login password: parts a 0, b 1, time 2.
inline constexpr PartOrders kTmpPwdPartOrders = {{{2, 1, 0}, {0, 2, 1}, {1, 0, 2}}};
inline constexpr int kPartOrderStep = 1;
// Key text of the encrypted byte form of the TCP command channel: 7 ASCII letters.
inline constexpr std::string_view kSocketKey = "Korvelo";
// Key text that XXTea::Encrypt2 uses for an empty key: 16 ASCII characters.
inline constexpr std::string_view kXXTeaDefaultKey = "7f3c9e1d5b8a2604";

// Base address of the resource server that serves bundles and version files;
// https, no trailing '/'.
inline constexpr std::string_view kResourceServerAddress = "https://res.yuanfan.example";
// Picture-upload endpoint of the administrator tool on the developers' local network.
inline constexpr std::string_view kPictureUploadAddress = "http://192.168.1.10:8080/upload";

}  // namespace farsail::build
