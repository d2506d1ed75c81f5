// Test servers only: every mail is dropped and leaves one line on standard output, so a
// test can see what would have been sent and nothing leaves the machine.
onMailerSend((e) => {
  const to = (e.message.to || []).map((a) => a.address).join(",");
  console.log(`MAILSINK to=${to} subject="${e.message.subject}"`);
});
