#pragma once
// The log domains the GUI writes under: its own, and the engine's for what it logs about the
// engine's records (an object whose group folder is missing).
inline constexpr const char *FF_LOG_DOMAIN = "brindor";
inline constexpr const char *FF_ENGINE_LOG_DOMAIN = "be";
