// The server's own request limits for the requests that guess passwords, make accounts or
// send mail. Each client address has its own count; the 11th password sign-in within a
// minute gets 429 "Too Many Requests." and so does the right password, so guessing stops.
//
// PocketBase counts per rule and per address: a rule's count starts afresh only once
// `duration` seconds have passed since the last request it let through.
//
// The stock rule set (turned off by default) is replaced, not extended: its `*:create`
// (20 per 5 s) and `/api/` (300 per 10 s) rules would also throttle the record uploads and
// list pages of a sync, which are the signed-in user's own data and not guessable.
//
// Behind a reverse proxy every client shares the proxy's address until the proxy's header
// is named in the settings' `trustedProxy.headers`.

const RULES = [
  // Sign-in by user name or e-mail, of users and of the dashboard's superusers alike.
  { label: "*:authWithPassword", audience: "", duration: 60, maxRequests: 10 },
  // Sign-up: a person picking a free name needs a few tries, a script wants thousands.
  { label: "users:create", audience: "", duration: 60, maxRequests: 10 },
  // Each of these sends a mail to an address the caller chooses.
  { label: "*:requestPasswordReset", audience: "", duration: 60, maxRequests: 5 },
  { label: "*:requestEmailChange", audience: "", duration: 60, maxRequests: 5 },
  { label: "*:requestVerification", audience: "", duration: 60, maxRequests: 5 },
];

migrate((app) => {
  const settings = app.settings();
  settings.rateLimits.enabled = true;
  settings.rateLimits.rules = RULES;
  app.save(settings);
}, (app) => {
  const settings = app.settings();
  const ours = new Set(RULES.map((rule) => rule.label));
  settings.rateLimits.rules = settings.rateLimits.rules.filter((rule) => !ours.has(rule.label));
  settings.rateLimits.enabled = false;
  app.save(settings);
});
