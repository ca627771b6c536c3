#pragma once
#include <string_view>

// What the engine's services ask of the page in the web edition (the desktop never includes this).
namespace engine::browser {

// navigator.onLine: whether the browser believes it has a network.
bool Online();
// Puts the text on the system clipboard through the page (where the browser permits it: a secure
// page, usually during a click or touch); a refusal is logged by the page.
void WriteClipboard(std::string_view text);

}  // namespace engine::browser
