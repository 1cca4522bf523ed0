#pragma once
// The client tools' windows: the combine window and the link check on the
// menu, the transfer window behind the client window's "&Remote" button;
// with them the photo windows (PhotoWindows.h).
namespace clienttools {

void ShowTransferClient(int clientId);

void RegisterClientToolWindows();

} // namespace clienttools
