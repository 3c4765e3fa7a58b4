// UI entry.
const status = document.getElementById('status');
if (status) status.textContent = window.__studioApi ? 'Ready' : 'Vellumry is still loading — try again in a moment.';
