#pragma once
// Registers the posting window as the target of Administration > Posting.

namespace posting {

void RegisterPostingWindows();

} // namespace posting
