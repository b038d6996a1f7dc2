// The product's name, version and build number, as shown in the version line, the help text and the log.
#pragma once

constexpr const char* kProductName = "Glimmerpine";
constexpr const char* kVersion = "1.0.1";
constexpr const char* kBuild = "1072";
