#pragma once
// The photo step of combining two clients.
namespace core {

// When the destination client has a photo, deletes the source's; when only
// the source has one, copies it to the destination's name and deletes the
// source's file once the copy is whole. A copy that fails leaves both as
// they were and tells the person to move the photo by hand; a file in use
// may be tried again, or the program ended.
void MergeClientPhoto(int destinationId, int sourceId);

} // namespace core
