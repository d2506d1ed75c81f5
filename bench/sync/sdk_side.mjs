// The official JS SDK's side of bench_sync: signs in, then either downloads a whole
// collection with getFullList (pages of 1000) or creates N records one after another.
// Prints the wall-clock and CPU milliseconds of that step alone (sign-in and Node's start
// not counted), space-separated.
// Usage: node sdk_side.mjs <sdk module path> <url> <identity> <password> download|upload <count>
const [modulePath, url, identity, password, mode, countText] = process.argv.slice(2);
const { default: PocketBase } = await import(modulePath);
const pb = new PocketBase(url);
pb.autoCancellation(false);
await pb.collection('users').authWithPassword(identity, password);
const count = Number(countText);
const started = performance.now();
const cpuStarted = process.cpuUsage();
if (mode === 'download') {
    const items = await pb.collection('qimen').getFullList({ batch: 1000 });
    if (items.length !== count)
        throw new Error(`expected ${count} records, got ${items.length}`);
} else {
    const author = pb.authStore.record.id;
    for (let i = 0; i < count; ++i) {
        await pb.collection('qimen').create({
            author, date: '2024-05-01T04:30:00.000Z', randomDate: null, question: `上传${i}`,
            summary: null, tags: '甲,乙',
        });
    }
}
const cpu = process.cpuUsage(cpuStarted);
console.log(`${Math.round(performance.now() - started)} ${Math.round((cpu.user + cpu.system) / 1000)}`);
