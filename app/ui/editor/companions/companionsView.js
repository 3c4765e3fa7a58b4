// Styles of the citation popover, the references panel, the quote library, the glyph picker, the
// post settings rail and sheet, and the two previews.
export const COMPANIONS_STYLE_ID = 'editorCompanionsStyle';

export const COMPANIONS_CSS = `
.be-ce sup.fn-ref,.be-quote-ce sup.fn-ref{display:inline-block;margin:0 1px;padding:0 5px;border-radius:999px;font:700 11px/16px var(--font-display);vertical-align:super;
  color:var(--acc);background:color-mix(in srgb,#2dd4bf 12%,transparent);border:1px solid color-mix(in srgb,#2dd4bf 45%,transparent);cursor:default;user-select:none}
.be-citepop{position:fixed;z-index:10057;width:min(380px,94vw);display:grid;gap:8px;padding:12px;border-radius:14px;border:1.5px solid var(--line);background:var(--surface);box-shadow:var(--shadow)}
.cp-label{margin:0;color:var(--faint);font:700 11px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.cp-list{display:grid;gap:2px;max-height:220px;overflow:auto}
.cp-row{display:flex;gap:8px;align-items:flex-start;text-align:left;padding:7px 8px;border:0;border-radius:9px;background:none;color:var(--ink);cursor:pointer;font:14px/1.35 var(--font-body)}
.cp-row b{color:var(--acc);font-family:var(--font-display);flex:none}
.cp-row span{display:-webkit-box;-webkit-line-clamp:2;-webkit-box-orient:vertical;overflow:hidden}
.cp-row:hover,.cp-row:focus-visible{background:color-mix(in srgb,var(--acc) 12%,transparent)}
.cp-new{min-height:0 !important;font-size:14px !important}
.cp-acts{display:flex;flex-wrap:wrap;justify-content:flex-end;align-items:center;gap:6px}
.cp-acts .btn{margin-top:0}
.cp-foot{display:flex;border-top:1px solid var(--line);padding-top:6px}
.cp-hint{margin:-2px 0 0;font-size:12px}
.cp-status{margin:0;font-size:13px;color:var(--mut)}
.cp-status:empty{display:none}
.cp-status.err{color:var(--pink)}
.cp-manage{padding:4px 2px;border:0;background:none;color:var(--acc);font:600 13px/1.3 var(--font-body);text-decoration:underline;text-underline-offset:2px;cursor:pointer}

.pp-overlay.ed-over{z-index:10036}
.pp-card.refs-card,.pp-card.ql-card{max-width:640px}
.pp-card.sp-card{max-width:600px}
.refs-hint{color:var(--mut);font-size:14px}
.refs-look{display:grid;gap:6px;padding:12px;margin:0 0 14px;border:1.5px solid var(--line);border-radius:12px;background:var(--surface-2)}
.refs-look .sub{margin:0;font-size:13px}
.refs-look-row,.sp-url-row{display:flex;gap:8px}
.refs-look-row input,.sp-url-row input{flex:1;min-width:0}
.refs-list{display:grid;gap:8px}
.refs-empty{color:var(--mut)}
.refs-row{display:grid;grid-template-columns:auto minmax(0,1fr) auto;gap:10px;align-items:start;padding:10px;border:1.5px solid var(--line);border-radius:12px;background:var(--surface)}
.refs-row.busy{opacity:.55}
.refs-num{min-width:26px;padding-top:8px;color:var(--acc);font:700 15px var(--font-display)}
.refs-num.uncited{color:var(--faint)}
.refs-text{border:0 !important;background:transparent !important;box-shadow:none !important;padding:6px 0 !important;min-height:0 !important;font-size:14.5px !important;resize:vertical}
.refs-acts{display:grid;grid-template-columns:repeat(2,30px);gap:4px}
.refs-act{width:30px;height:30px;display:grid;place-items:center;padding:0;border-radius:8px;border:1px solid var(--line);background:none;color:var(--mut);cursor:pointer;font-size:13px}
.refs-act.tidy{color:var(--acc)}
.refs-act.del:hover{color:#fb7185;border-color:#fb7185}
.refs-act:disabled{opacity:.4;cursor:default}
.refs-add{display:grid;gap:8px;margin-top:14px;padding-top:14px;border-top:1px solid var(--line)}
.refs-add-acts,.sp-acts{display:flex;flex-wrap:wrap;gap:8px}

.ql-search{background:var(--surface-2) !important}
.ql-facet{margin:12px 0 6px !important;color:var(--faint) !important;font:700 11px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.ql-chips{display:flex;flex-wrap:wrap;gap:6px;max-height:7rem;overflow:auto;padding:1px 0}
.ql-chip,.pr-chip{display:inline-flex;align-items:center;gap:6px;min-height:32px;padding:4px 11px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);
  font:600 13px/1.2 var(--font-display);cursor:pointer}
.ql-chip .ql-n{color:var(--mut);font-weight:500}
.ql-chip.on .ql-n{color:inherit}
.ql-chip.on,.pr-chip[aria-pressed=true]{background:var(--acc);border-color:var(--acc);color:var(--bg)}
.ql-row{display:flex;gap:8px;align-items:center;margin-top:12px}
.ql-row select{flex:1;min-width:0}
.ql-count{margin:12px 0 4px !important;color:var(--mut);font-size:13px}
.ql-results{display:grid;max-height:44vh;overflow:auto;border-top:1px solid var(--line)}
.ql-hit{display:grid;gap:4px;padding:12px 4px;border:0;border-bottom:1px solid var(--line);background:none;text-align:left;color:var(--ink);cursor:pointer}
.ql-hit:hover,.ql-hit:focus-visible{background:color-mix(in srgb,var(--acc) 8%,transparent)}
.ql-text{font:italic 400 16px/1.5 var(--font-body)}
.ql-meta{display:flex;flex-wrap:wrap;align-items:center;gap:8px}
.ql-by{font:600 13.5px var(--font-display);color:var(--mut)}
.ql-tone{padding:2px 8px;border-radius:999px;border:1px solid var(--acc);color:var(--acc);font:700 10.5px/1.3 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.ql-empty,.ql-more{color:var(--mut);padding:12px 4px;margin:0}

.gp-modes{display:flex;flex-wrap:wrap;gap:6px;margin:10px 0}
.gp-mode{min-height:34px;padding:4px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--ink);font:600 13px var(--font-display);cursor:pointer}
.gp-mode[aria-pressed=true]{background:var(--acc);border-color:var(--acc);color:var(--bg)}
.gp-count{margin:0 0 8px !important;font-size:13px}
.gp-grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(86px,1fr));gap:8px}
.gp-tile{display:grid;justify-items:center;gap:6px;padding:10px 4px;border-radius:12px;border:1.5px solid var(--line);background:var(--surface-2);color:var(--acc);cursor:pointer}
.gp-tile:hover{border-color:var(--acc)}
.gp-art svg,.gp-art img{width:30px;height:30px;display:block}
.gp-art svg{fill:none;stroke:currentColor;stroke-width:1.75}
.gp-name{max-width:100%;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;color:var(--mut);font-size:11.5px}
.gp-more{margin-top:12px}

.ed-rail{font-size:14px}
@media (min-width:900px){.has-rail > .ed-rail{max-height:calc(100vh - 80px);overflow:auto;scrollbar-width:thin;padding-right:4px}}
.ed-rail .btn.sm{width:auto;min-height:32px;padding:4px 10px;font-size:13px}
.pr-group{border-bottom:1px solid var(--line);padding:4px 0 12px;margin-bottom:8px}
.pr-group summary{cursor:pointer;padding:6px 0;color:var(--ink);font:700 12px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase}
.pr-section{padding:4px 0 12px;border-bottom:1px solid var(--line);margin-bottom:10px}
.pr-sec-label{margin:8px 0 6px !important;color:var(--faint);font:700 11.5px/1.2 var(--font-display) !important;letter-spacing:.09em;text-transform:uppercase}
.pr-field{display:grid;gap:6px;margin-top:10px}
.pr-label{margin:0 !important;color:var(--mut) !important;font:600 12.5px var(--font-display) !important;text-transform:none !important;letter-spacing:0 !important}
.pr-chips{display:flex;flex-wrap:wrap;gap:6px}
.ed-rail .pr-chip{min-height:28px;padding:3px 10px;font-size:12.5px}
.pr-series-row{display:grid;grid-template-columns:minmax(0,1fr) 88px;gap:6px}
.pr-part{appearance:textfield}
.pr-part::-webkit-inner-spin-button,.pr-part::-webkit-outer-spin-button{-webkit-appearance:none;margin:0}
.ed-rail input,.ed-rail textarea{min-height:36px !important;padding:6px 9px !important;font-size:14px !important}
.pr-hint{margin:0 !important;color:var(--mut) !important;font-size:12.5px;line-height:1.4}
.pr-hint.err{color:var(--pink) !important}
.pr-swatches{display:flex;gap:8px}
.pr-swatch{width:28px;height:28px;border-radius:50%;padding:0;background:var(--sw);border:2.5px solid transparent;box-shadow:inset 0 0 0 2px var(--surface);cursor:pointer}
.pr-swatch[aria-pressed=true]{border-color:var(--ink)}
.pr-glyph{display:flex;flex-wrap:wrap;align-items:center;gap:6px}
.ed-rail .pr-glyph{display:grid;grid-template-columns:52px minmax(0,1fr);gap:6px}
.ed-rail .pr-glyph-preview{grid-row:span 2;height:auto;min-height:70px;justify-content:center;flex-direction:column}
.ed-rail .pr-glyph .btn.sm{width:100%}
.pr-glyph-preview{min-width:36px;height:36px;display:inline-flex;align-items:center;gap:3px;padding:0 6px;border-radius:10px;border:1px solid var(--line);color:var(--acc);font-size:12.5px}
.pr-glyph-preview svg,.pr-glyph-preview img{width:22px;height:22px}
.pr-glyph-preview svg{fill:none;stroke:currentColor;stroke-width:1.75}
.gp-3d{padding:1px 4px;border-radius:5px;background:var(--acc);color:var(--bg);font:700 9.5px/1.2 var(--font-display)}
.gp-default{color:var(--mut)}
.pr-desc-row,.pr-acts{display:flex;flex-wrap:wrap;gap:6px}
.pr-danger:hover{border-color:#fb7185}
@media (min-width:900px){#settingsBtn{display:none !important}}

.pv-sheet{height:88vh;max-height:88vh}
.pv-sheet .surface-body{display:flex;flex-direction:column;flex:1;min-height:0;padding-bottom:12px}
.pv-note{margin:0 0 8px !important;font-size:13px}
.pv-iframe{flex:1;width:100%;min-height:320px;border:1px solid var(--line);border-radius:14px;background:#04060c}

.sp-label{margin:16px 0 8px !important;color:var(--faint) !important;font:700 11.5px/1.2 var(--font-display);letter-spacing:.09em;text-transform:uppercase}
.sp-label:first-child{margin-top:0 !important}
.sp-sub{text-transform:none;letter-spacing:0;font-weight:500}
.sp-search{padding:14px 16px;border-radius:12px;background:#fff;color:#202124;font-family:Arial,Helvetica,sans-serif;border:1px solid #dadce0}
.sp-s-site{display:flex;align-items:center;gap:10px;font-size:13px}
.sp-fav{width:26px;height:26px;flex:none;display:grid;place-items:center;border-radius:50%;background:linear-gradient(135deg,#2dd4bf,#22d3ee,#818cf8);color:#0b1020;font:700 11px Arial,sans-serif}
.sp-s-host b{color:#202124;font-weight:400}
.sp-s-host span{color:#4d5156}
.sp-s-title{margin-top:6px;color:#1a0dab;font-size:19px;line-height:1.3;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.sp-s-desc{margin-top:3px;color:#4d5156;font-size:14px;line-height:1.5;overflow-wrap:anywhere}
.sp-social{border-radius:12px;overflow:hidden;border:1px solid var(--line);background:var(--surface-2)}
.sp-img{aspect-ratio:1200/630;background:#04060c;position:relative;overflow:hidden}
.sp-img > img{width:100%;height:100%;object-fit:cover;display:block}
.sp-gen{position:absolute;inset:0;display:flex;flex-direction:column;padding:7.5% 8.4%;color:#fff;font-family:var(--font-display);container-type:inline-size}
.sp-gen-bar{display:block;width:30%;max-width:170px;height:5px;border-radius:3px}
.sp-gen-mast{margin-top:5%;color:#8fa3c7;font-size:clamp(9px,2.3cqi,14px);font-weight:700;letter-spacing:.22em}
.sp-gen-title{margin-top:3%;font-size:clamp(16px,6.2cqi,40px);font-weight:700;line-height:1.12;display:-webkit-box;-webkit-line-clamp:3;-webkit-box-orient:vertical;overflow:hidden}
.sp-gen-foot{margin-top:auto;display:flex;justify-content:space-between;align-items:flex-end;gap:10px;font-size:clamp(9px,2.4cqi,15px)}
.sp-gen-who{display:grid;gap:2px}
.sp-gen-name{font-weight:300}
.sp-gen-role{color:#8fa3c7}
.sp-gen-topic{color:var(--card-acc);font-weight:700;letter-spacing:.16em}
.sp-social-text{display:grid;gap:2px;padding:10px 12px}
.sp-c-host{color:var(--mut);font-size:12.5px;text-transform:lowercase}
.sp-c-title{min-width:0;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.sp-c-desc{color:var(--mut);font-size:13.5px;overflow-wrap:anywhere;display:-webkit-box;-webkit-line-clamp:2;-webkit-box-orient:vertical;overflow:hidden}
.sp-chooser{display:grid;gap:8px}
.sp-note{margin:0 !important;font-size:13.5px}
.sp-thumbs{display:flex;flex-wrap:wrap;gap:8px}
.sp-thumb{width:88px;height:48px;padding:0;border-radius:8px;overflow:hidden;border:2px solid var(--line);background:var(--bg-1);cursor:pointer}
.sp-thumb.on{border-color:var(--acc)}
.sp-thumb img{width:100%;height:100%;object-fit:cover;display:block}
.sp-hints{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));gap:8px}
.sp-hint{display:grid;gap:2px;padding:10px 12px;border-radius:10px;background:var(--surface-2);border-left:3px solid #34d399}
.sp-hint.warn{border-left-color:#fbbf24}
.sp-hint-val{font:700 18px var(--font-display);color:var(--ink)}
.sp-hint-lbl{font:600 12px var(--font-display);color:var(--mut);text-transform:uppercase;letter-spacing:.06em}
.sp-hint-note{font-size:13px;color:var(--mut)}
.sp-hint.warn .sp-hint-note{color:var(--warn-ink,#fbbf24)}
`;
