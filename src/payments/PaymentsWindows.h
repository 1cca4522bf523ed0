#pragma once
// Registers the fee payment and restitution windows with the case window
// and the missing-receipts check with the menu.
namespace payments {

void RegisterPaymentsWindows();

} // namespace payments
