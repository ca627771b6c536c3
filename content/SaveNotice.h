#pragma once

namespace content {

// A banner over every screen while progress cannot be saved (disk full, read-only folder, ...),
// saying why, and once for a few seconds when a damaged save was salvaged. Lives for the whole
// run; call once after start-up.
void EnsureSaveNotice();

}  // namespace content
