#include "online/checking_internet_connection.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace {
const bool registered = kiru::ComponentType<CheckingInternetConnection>("CheckingInternetConnection")
                            .op("checkInternetConnection", &CheckingInternetConnection::checkInternetConnection)
                            .done();
}

void CheckingInternetConnection::checkInternetConnection() { kiru::Log::write("internet check", "not built yet"); }
