#include "online_client.hpp"
#include "protocol.hpp"
#include "server_connection.hpp"

namespace online {

void connect_to_server(const ServerAddress& address) {
  std::shared_ptr<ServerConnection> connection = ServerConnection::open(address);
  std::string name;
  {
    auto held = lorekeep::hold();
    name = lorekeep::state().username;
  }
  // No one else has the connection yet, so the login is the first line in
  // its queue and reaches the server first, however the socket takes it.
  connection->send(server_command("login ", name));
  auto held = lorekeep::hold();
  lorekeep::state().socket = std::move(connection);
}

}  // namespace online
