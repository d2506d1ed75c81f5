// Test servers only: forgets every client's request counts, as a settings change on a live
// server does, while the limits themselves stay on. A test that signs in a few times starts
// like a client the server has not seen for a minute, instead of waiting that minute.
routerAdd("POST", "/test/forget-rate-limits", (e) => {
  $app.reloadSettings();
  return e.noContent(204);
});
