/*
 * Takes a PostgreSQL URL apart into user, password, host, port, database and connect options. The
 * delimiters are found in the raw text and each piece is percent-decoded afterwards, so an encoded
 * delimiter stays part of its value. Query parameters are applied last and can replace what the
 * front of the URL gave. Finally a display text is built that leaves out the password and the
 * options.
 */
#include "records/postgres_location.h"

#include <cctype>
#include <string_view>

namespace korvex {

namespace {

// Gives -1 for a character that is no hexadecimal digit, in either case of letter.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" at the end of the text is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%40" gives 4 * 16 + 0 = 64, the "@". The index then skips the two digits, and the loop's
    // own step passes the "%".
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<int> PortNumber(const std::string& text) {
  // Five digits at most keep the sum at 99999 or below, so it can't overflow before the range
  // check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// A value in Qt SQL's connect options may not hold the separator.
bool SafeOption(const std::string& text) { return text.find(';') == std::string::npos; }

}  // namespace

// Sets `error` only when it returns nothing. The location is built locally, so a caller never gets
// one that is half filled.
std::optional<PostgresLocation> ParsePostgresUrl(const std::string& url, std::string& error) {
  std::string_view rest = url;
  if (rest.starts_with("postgresql://"))
    rest.remove_prefix(13);
  else if (rest.starts_with("postgres://"))
    rest.remove_prefix(11);
  else {
    error = "not a PostgreSQL URL (postgresql://...)";
    return std::nullopt;
  }
  PostgresLocation location;
  std::string_view query;
  // The query goes first: a value such as host=/run/postgresql holds a slash that would otherwise
  // be taken for the start of the database name.
  if (const size_t q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  std::string_view path;
  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    path = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  // The last "@" ends the credentials, so an unencoded one in the password does no harm.
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = rest.substr(0, at);
    rest = rest.substr(at + 1);
    std::string_view user = credentials;
    // The first colon ends the user name; later ones belong to the password.
    if (const size_t colon = credentials.find(':'); colon != std::string_view::npos) {
      user = credentials.substr(0, colon);
      const auto password = PercentDecoded(credentials.substr(colon + 1));
      if (!password) {
        error = "the password in the URL is not percent-encoded properly";
        return std::nullopt;
      }
      location.password = *password;
    }
    const auto decodedUser = PercentDecoded(user);
    if (!decodedUser) {
      error = "the user name in the URL is not percent-encoded properly";
      return std::nullopt;
    }
    location.user = *decodedUser;
  }
  std::string_view host = rest;
  if (const size_t colon = rest.rfind(':');
      colon != std::string_view::npos && rest.find(']') == std::string_view::npos) {
    host = rest.substr(0, colon);
    // "db:5433" gives host "db" and port 5433. A colon with nothing behind it is refused, since
    // PortNumber takes no empty text.
    const auto port = PortNumber(std::string(rest.substr(colon + 1)));
    if (!port) {
      error = "the port in the URL is not a port number";
      return std::nullopt;
    }
    location.port = *port;
  }
  // Decoding lets the host be a socket folder: "%2Frun%2Fpostgresql" becomes "/run/postgresql".
  const auto decodedHost = PercentDecoded(host);
  const auto database = PercentDecoded(path);
  if (!decodedHost || !database) {
    error = "the host or database name in the URL is not percent-encoded properly";
    return std::nullopt;
  }
  location.host = *decodedHost;
  location.database = *database;

  bool timeoutGiven = false;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    // Without a further "&", substr takes all that is left and the next line empties the query,
    // which ends the loop.
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    // A parameter without "=" is all name and gets an empty value, while "=x" is refused for its
    // empty name.
    const auto name = PercentDecoded(pair.substr(0, equals));
    const auto value = PercentDecoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    if (!name || !value || name->empty() || !SafeOption(*name) || !SafeOption(*value)) {
      error = "a parameter of the URL is not name=value, percent-encoded, without ';'";
      return std::nullopt;
    }
    // A repeated parameter of these five replaces the earlier value, so the last one counts.
    if (*name == "host") {
      location.host = *value;
    } else if (*name == "port") {
      const auto port = PortNumber(*value);
      if (!port) {
        error = "the port in the URL is not a port number";
        return std::nullopt;
      }
      location.port = *port;
    } else if (*name == "dbname") {
      location.database = *value;
    } else if (*name == "user") {
      location.user = *value;
    } else if (*name == "password") {
      location.password = *value;
    } else {
      // Other parameters pass on as connect options, joined by ";". A connect_timeout among them
      // keeps the default from being added below.
      timeoutGiven = timeoutGiven || *name == "connect_timeout";
      if (!location.options.empty()) location.options += ';';
      location.options += *name + "=" + *value;
    }
  }
  if (!timeoutGiven) {
    if (!location.options.empty()) location.options += ';';
    location.options += "connect_timeout=" + std::to_string(kConnectTimeoutSeconds);
  }

  location.display = "postgresql://";
  if (!location.user.empty()) location.display += location.user + "@";
  if (!location.host.empty() && location.host[0] != '/') location.display += location.host;
  if (location.port) location.display += ":" + std::to_string(location.port);
  location.display += "/" + location.database;
  if (!location.host.empty() && location.host[0] == '/') location.display += "?host=" + location.host;
  return location;
}

}  // namespace korvex
