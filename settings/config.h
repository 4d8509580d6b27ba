// The settings in config.ini beside the executable, one key at a time and
// never cached: a value the settings dialog writes holds at the next read.
// The file is ANSI text in the system's code page, as it has always been.
#pragma once

#include <optional>
#include <string>

// Full path of config.ini, or empty when the executable's folder is too
// long for it; the configuration then reads as absent.
std::optional<std::string> ConfigFilePath();

// The key's value, at most 255 characters; empty when it is absent.
std::string ReadSetting(const char* section, const char* key);
// The key's value however long, so that the settings dialog shows a stored
// folder whole and never stores it again cut.
std::string ReadWholeSetting(const char* section, const char* key);
void WriteSetting(const char* section, const char* key, const char* value);

// Whether a flag of section "config" reads as the integer 1.
bool SettingIsOn(const char* key);

// Stored text as the wide file functions take it: widened with the ANSI
// code page it was written in.
std::wstring WidenAnsi(const std::string& text);

// The path in the ANSI code page, or empty when that code page cannot hold
// every character of it. Stored anyway, such a path would come back with
// '?' or a look-alike in place of those characters: another folder.
std::optional<std::string> PathInAnsiCodePage(const std::wstring& path);
