// A small game server for the online tests, on the loopback interface
// only, started and stopped by the test that owns it. It relays as the
// client expects a game server to: "login " first; "newgame" and a known
// "joingame " answered by "secondmenu" (an unknown code by a spoken
// refusal); the code for "readcode" (spoken) and "copycode" (a "copy"
// line); "who"; "startgame" answered by "do_start" to the creator and then
// "yourturn"; "send " lines handed to the other players with "%n" and the
// quitting name filled in; "yourturn" to the next player after
// "nextturn"; "chat"; "remove" kept; "arrived" and "resetscores" keeping
// the score maps in step. Its lines end in CR LF.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class RelayServer {
 public:
  RelayServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
      throw std::runtime_error("the relay server cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~RelayServer() { stop(); }
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Closes every connection and the listener.
  void stop() {
    if (stopping_.exchange(true)) return;
    thread_.join();
    for (auto& client : clients_) ::close(client->descriptor);
    clients_.clear();
    ::close(listener_);
  }

  int port() const { return port_; }

  // Every line a client sent, as "NAME> LINE" ("?> LINE" before its login).
  std::vector<std::string> heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  bool heard_line(const std::string& line) const {
    auto lines = heard();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // How many connections are open now.
  int connected() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(clients_.size());
  }
  // Sends a raw server line (CR LF added) to the player logged in as `name`.
  void push(const std::string& name, const std::string& line) {
    std::lock_guard lock(mutex_);
    for (auto& client : clients_)
      if (client->name == name) write(*client, line);
  }

  // From now on nothing more is read from the player logged in as `name`,
  // as from a server that is stuck; lines still go to that player.
  void stop_reading_from(const std::string& name) {
    std::lock_guard lock(mutex_);
    for (auto& client : clients_)
      if (client->name == name) client->reading = false;
  }

  // The code the server gives its first game.
  static constexpr const char* first_code = "4711";

 private:
  struct Game;
  struct Client {
    int descriptor = -1;
    std::string in;
    std::string name;
    bool logged_in = false;
    std::shared_ptr<Game> game;
    bool reading = true;
  };
  struct Game {
    std::string code;
    std::vector<Client*> players;
    std::size_t turn = 0;
  };

  void serve() {
    while (!stopping_.load()) {
      std::vector<pollfd> watched{{listener_, POLLIN, 0}};
      {
        std::lock_guard lock(mutex_);
        for (auto& client : clients_)
          if (client->reading) watched.push_back({client->descriptor, POLLIN, 0});
      }
      if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
      std::lock_guard lock(mutex_);
      if (watched[0].revents & POLLIN) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) clients_.push_back(std::make_unique<Client>(Client{descriptor, {}, {}, false, {}}));
      }
      for (std::size_t i = 1; i < watched.size(); ++i) {
        if (!watched[i].revents) continue;
        auto found = std::find_if(clients_.begin(), clients_.end(),
                                  [&](auto& c) { return c->descriptor == watched[i].fd; });
        if (found != clients_.end()) read_from(found);
      }
    }
  }

  void read_from(std::vector<std::unique_ptr<Client>>::iterator found) {
    Client& client = **found;
    char bytes[4096];
    const ssize_t got = ::recv(client.descriptor, bytes, sizeof bytes, 0);
    if (got <= 0) {
      leave(client);
      ::close(client.descriptor);
      clients_.erase(found);
      return;
    }
    client.in.append(bytes, static_cast<std::size_t>(got));
    for (std::size_t end; (end = client.in.find('\n')) != std::string::npos;) {
      const std::string line = client.in.substr(0, end);
      client.in.erase(0, end + 1);
      heard_.push_back((client.logged_in ? client.name : std::string("?")) + "> " + line);
      act(client, line);
    }
  }

  void write(Client& client, const std::string& line) {
    const std::string framed = line + "\r\n";
    ::send(client.descriptor, framed.data(), framed.size(), MSG_NOSIGNAL);
  }
  void to_others(Client& sender, const std::string& line) {
    if (!sender.game) return;
    for (Client* other : sender.game->players)
      if (other != &sender) write(*other, line);
  }

  static bool starts(const std::string& line, const std::string& word) { return line.rfind(word, 0) == 0; }

  void act(Client& client, const std::string& line) {
    if (!client.logged_in) {
      if (!starts(line, "login ")) return;
      client.name = line.substr(6);
      client.logged_in = true;
      return;
    }
    if (line == "newgame") {
      auto game = std::make_shared<Game>();
      game->code = std::to_string(std::stoi(first_code) + static_cast<int>(games_.size()));
      games_.push_back(game);
      enter(client, game);
      write(client, "creator");
    } else if (starts(line, "joingame ")) {
      const std::string code = line.substr(9);
      auto game = std::find_if(games_.begin(), games_.end(), [&](auto& g) { return g->code == code; });
      if (game == games_.end())
        write(client, "speak|There is no game with the code " + code + ".");
      else
        enter(client, *game);
    } else if (line == "readcode" && client.game) {
      write(client, "speak|The code of this game is " + client.game->code + ".");
    } else if (line == "copycode" && client.game) {
      write(client, "copy|" + client.game->code);
    } else if (line == "who" && client.game) {
      std::string names;
      for (Client* player : client.game->players) names += player->name + ", ";
      write(client, "speak|" + names);
    } else if (line == "startgame" && client.game) {
      Client& first = *client.game->players.front();
      write(first, "do_start|" + std::to_string(client.game->players.size()));
      client.game->turn = 0;
      write(first, "yourturn");
    } else if (starts(line, "send ")) {
      std::string body = line.substr(5);
      for (std::size_t at; (at = body.find("%n")) != std::string::npos;) body.replace(at, 2, client.name);
      if (starts(body, "quit|")) body = "quit|" + client.name;
      to_others(client, body);
    } else if (line == "nextturn" && client.game) {
      Game& game = *client.game;
      game.turn = (game.turn + 1) % game.players.size();
      write(*game.players[game.turn], "yourturn");
    } else if (starts(line, "chat ")) {
      to_others(client, "chat|" + client.name + ": " + line.substr(5));
    }
  }

  void enter(Client& client, const std::shared_ptr<Game>& game) {
    leave(client);
    client.game = game;
    game->players.push_back(&client);
    write(client, "resetscores");
    for (Client* player : game->players) write(client, "arrived|" + player->name);
    to_others(client, "arrived|" + client.name);
    write(client, "secondmenu");
  }

  void leave(Client& client) {
    if (!client.game) return;
    std::erase(client.game->players, &client);
    client.game.reset();
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<std::shared_ptr<Game>> games_;
  std::vector<std::string> heard_;
  std::thread thread_;
};

}  // namespace test_support
