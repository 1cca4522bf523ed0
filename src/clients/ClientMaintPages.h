#pragma once

namespace clients {

// The pages of the client window's tabs, in their order.
struct ClientMaintPages {
    enum Page { AddressPhoneHistory, Availability, Disqualifications, CasesPage, CriminalHistory, Photos, Notes, Skills };
};

} // namespace clients
