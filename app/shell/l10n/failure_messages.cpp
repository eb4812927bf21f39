#include "app/shell/l10n/failure_messages.h"

#include <QHash>
#include <QRegularExpression>
#include <array>
#include <utility>
#include <vector>

namespace tovra::app::shell {

namespace {

using Constant = QString (TovraLocalizations::*)() const;

// English input texts, compared exactly, and the catalogue key each becomes.
// For most entries the key's English text is the input itself.
const QHash<QString, Constant>& exactTable() {
  static const QHash<QString, Constant> kTable = [] {
    static const std::pair<const char16_t*, Constant> kRows[] = {
        {u"Connect Tovra Cloud before recovering owner access.", &TovraLocalizations::authConnectCloudFirst},
        {u"This device is no longer joined to a hub.", &TovraLocalizations::authFailureExtra0},
        {u"Set a password before adding a PIN.", &TovraLocalizations::authFailureExtra1},
        {u"This session is no longer signed in.", &TovraLocalizations::authFailureExtra2},
        {u"Enter your 4-digit PIN.", &TovraLocalizations::authFailureExtra3},
        {u"The hub returned a different account.", &TovraLocalizations::authFailureExtra4},
        {u"Manager overrides are available on the hub device only.", &TovraLocalizations::authFailureExtra5},
        {u"That manager account is not active.", &TovraLocalizations::authFailureExtra6},
        {u"That manager has no password or PIN on this device.", &TovraLocalizations::authFailureExtra7},
        {u"That PIN is not right. Try again.", &TovraLocalizations::authWrongPin},
        {u"That PIN is not right. One more wrong try locks it for 15 minutes.",
         &TovraLocalizations::authWrongPinLastTry},
        {u"Wrong username or password.", &TovraLocalizations::authWrongPassword},
        {u"Too many wrong tries. Wait 15 minutes, then try again.", &TovraLocalizations::authTooManyTries},
        {u"Your role cannot change another person's password or PIN.",
         &TovraLocalizations::authOtherAccountCredentialRefused},
        {u"Your password and PIN are kept on the hub. Change them on the hub device.",
         &TovraLocalizations::authOwnCredentialsOnHub},
        {u"This device has no password or PIN of yours to check. Ask an owner or admin to set your password.",
         &TovraLocalizations::authOwnHasNoSecret},
        {u"Confirm it is you first: enter your own password or PIN.",
         &TovraLocalizations::authStepUpRequired},
        {u"People, roles, passwords and PINs are kept on the hub. Change them on the hub device.",
         &TovraLocalizations::authPeopleOnHub},
        {u"Only an owner can change an owner's password, PIN, role or access.",
         &TovraLocalizations::authOwnerOnly},
        {u"Only an owner can create or change an owner.", &TovraLocalizations::authOwnerEscalation},
        {u"A till joined to a hub does not restore backups. Restore on the hub device.",
         &TovraLocalizations::backupRestoreOnHub},
        {u"Only an owner or admin can restore a backup: it replaces the shop's settings and roles too.",
         &TovraLocalizations::backupRestoreOwnerOrAdmin},
        {u"This recovery approval has run out. Start again to approve it once more.",
         &TovraLocalizations::recoveryExpired},
        {u"Replace your temporary password before changing anyone else's.",
         &TovraLocalizations::authReplaceTemporaryPasswordFirst},
        {u"Sign in to open this workspace.", &TovraLocalizations::authNotice0},
        {u"Sign in with your cloud owner account to recover access.", &TovraLocalizations::authNotice1},
        {u"Tovra Cloud approved this recovery. Choose a new device password.",
         &TovraLocalizations::authNotice2},
        {u"Password confirmation does not match.", &TovraLocalizations::authNotice3},
        {u"Owner access recovered. Sign in with the new password.", &TovraLocalizations::authNotice4},
        {u"No local accounts are set up yet.", &TovraLocalizations::authNotice5},
        {u"This hub no longer recognises this device.", &TovraLocalizations::authNotice6},
        {u"This hub is not answering.", &TovraLocalizations::authNotice7},
        {u"Create the local admin password.", &TovraLocalizations::authNotice8},
        {u"Create an active owner or admin before setting up local sign-in.",
         &TovraLocalizations::authNotice9},
        {u"PIN must be exactly 4 digits.", &TovraLocalizations::authNotice10},
        {u"This workspace has no active owner or administrator. Sign in with Tovra Cloud again to repair it, "
         u"or reset this app and start over.",
         &TovraLocalizations::authNotice11},
        {u"Choose a permanent password to replace the temporary one.", &TovraLocalizations::authNotice12},
        {u"Signed in with Tovra Cloud.", &TovraLocalizations::authNotice13},
        {u"Signed in.", &TovraLocalizations::authNotice14},
        {u"Sign-in failed.", &TovraLocalizations::authNotice15},
        {u"Signed in through the hub.", &TovraLocalizations::authNotice16},
        {u"Unlocked.", &TovraLocalizations::authNotice17},
        {u"This till already has 8 people signed in. Ask someone to log out first.",
         &TovraLocalizations::tillFull},
        {u"Only an owner or manager can sign somebody else out.", &TovraLocalizations::tillSignOutRefused},
        {u"Set the VAT rate in Settings > Inventory & tax before selling.",
         &TovraLocalizations::failureSetVatRateBeforeSelling},
        {u"Only one active tax code can be the POS default.",
         &TovraLocalizations::failureOnlyOneDefaultTaxCode},
        {u"Customer is required.", &TovraLocalizations::failureCustomerisrequired},
        {u"Customer name is required.", &TovraLocalizations::failureCustomernameisrequired},
        {u"Each purchase order needs at least one line.",
         &TovraLocalizations::failureEachpurchaseorderneedsatleastoneline},
        {u"Each sales order needs at least one line.",
         &TovraLocalizations::failureEachsalesorderneedsatleastoneline},
        {u"Location does not match an active location.",
         &TovraLocalizations::failureLocationdoesnotmatchanactivelocation},
        {u"Negative stock quantities are disabled in inventory settings.",
         &TovraLocalizations::failureNegativestockquantitiesaredisabledininventorysettings},
        {u"Quantity is zero.", &TovraLocalizations::failureQuantityiszero},
        {u"Quantity must be a valid number.", &TovraLocalizations::failureQuantitymustbeavalidnumber},
        {u"Quantity must be non-zero.", &TovraLocalizations::failureQuantitymustbenonzero},
        {u"Received quantity must be a valid number.",
         &TovraLocalizations::failureReceivedquantitymustbeavalidnumber},
        {u"Rows with the same order number must use the same customer.",
         &TovraLocalizations::failureRowswiththesameordernumbermustusethesamecustomer},
        {u"Rows with the same order number must use the same supplier.",
         &TovraLocalizations::failureRowswiththesameordernumbermustusethesamesupplier},
        {u"SKU is required.", &TovraLocalizations::failureSKUisrequired},
        {u"Status must be draft, open, fulfilled, or cancelled.",
         &TovraLocalizations::failureStatusmustbedraftopenfulfilledorcancelled},
        {u"Status must be draft, sent, partial, received, or cancelled.",
         &TovraLocalizations::failureStatusmustbedraftsentpartialreceivedorcancelled},
        {u"Supplier is required.", &TovraLocalizations::failureSupplierisrequired},
        {u"Supplier name is required.", &TovraLocalizations::failureSuppliernameisrequired},
        {u"That sale is not in this workspace.", &TovraLocalizations::thatSaleIsNotInThisWorkspace},
        {u"No receipt printer is set up.", &TovraLocalizations::failureNoreceiptprinterissetup},
        {u"Nothing to refund.", &TovraLocalizations::failureNothingtorefund},
        {u"None of those lines can come back.", &TovraLocalizations::failureNoneofthoselinescancomeback},
        {u"Choose the original payment that is being refunded.",
         &TovraLocalizations::failureChoosetheoriginalpaymentthatisbeingrefunded},
        {u"Sign in to view receipt evidence.", &TovraLocalizations::failureSignintoviewreceiptevidence},
        {u"Updates are unavailable in this build.",
         &TovraLocalizations::outputUpdatesareunavailableinthisbuild},
        {u"Check the signed stable channel for a newer desktop version.",
         &TovraLocalizations::outputCheckthesignedstablechannelforanewerdesktopversion},
        {u"Checking the signed stable channel\u2026",
         &TovraLocalizations::outputCheckingthesignedstablechannel},
        {u"Tovra is up to date.", &TovraLocalizations::outputAppIsCurrent},
        {u"Installing the verified update and restarting\u2026",
         &TovraLocalizations::outputInstallingtheverifiedupdateandrestarting},
        {u"The update check failed.", &TovraLocalizations::outputTheupdatecheckfailed},
        {u"The download stopped. It will carry on from where it stopped when the connection is back.",
         &TovraLocalizations::updatePromptPausedPlain},
        {u"This update could not be installed here. Download Tovra from the website instead.",
         &TovraLocalizations::updateNeedsWebsite},
        {u"The last update did not start, so Tovra went back to the version you had. Download the new "
         u"version from the website instead.",
         &TovraLocalizations::updateRolledBack},
        {u"Checking the signed stable update feed",
         &TovraLocalizations::outputCheckingthesignedstableupdatefeed},
        {u"Tovra is up to date", &TovraLocalizations::outputTovraisuptodate},
        {u"Signed update feed check failed", &TovraLocalizations::outputSignedupdatefeedcheckfailed},
        {u"Update download or verification failed",
         &TovraLocalizations::outputUpdatedownloadorverificationfailed},
        {u"Preparing the verified update for installation",
         &TovraLocalizations::outputPreparingtheverifiedupdateforinstallation},
        {u"Workspace services stopped; handing off to the installer",
         &TovraLocalizations::outputWorkspaceservicesstoppedhandingofftotheinstaller},
        {u"Native install or restart hand-off failed",
         &TovraLocalizations::outputNativeinstallorrestarthandofffailed},
        {u"The secure installer download opened in your browser.",
         &TovraLocalizations::outputThesecureinstallerdownloadopenedinyourbrowser},
        {u"Hosting this workspace", &TovraLocalizations::outputHostingthisworkspace},
        {u"No devices paired yet", &TovraLocalizations::outputNodevicespairedyet},
        {u"no network address", &TovraLocalizations::outputnonetworkaddress},
        {u"Stop hosting", &TovraLocalizations::outputStophosting},
        {u"A fresh mutation ID is required.", &TovraLocalizations::failureAFreshMutationIdIsRequired},
        {u"A fresh record ID is required.", &TovraLocalizations::failureAFreshRecordIdIsRequired},
        {u"Accepted document history forks", &TovraLocalizations::failureAcceptedDocumentHistoryForks},
        {u"Account or credential is invalid.", &TovraLocalizations::failureAccountOrCredentialIsInvalid},
        {u"Add a payment before charging.", &TovraLocalizations::failureAddAPaymentBeforeCharging},
        {u"An accepted expense receipt cannot be replaced.",
         &TovraLocalizations::failureAnAcceptedExpenseReceiptCannotBeReplaced},
        {u"An accepted expense record cannot be replaced.",
         &TovraLocalizations::failureAnAcceptedExpenseRecordCannotBeReplaced},
        {u"An upload is already in progress.", &TovraLocalizations::failureAnUploadIsAlreadyInProgress},
        {u"Archive acknowledgement lacks history evidence",
         &TovraLocalizations::failureArchiveAcknowledgementLacksHistoryEvidence},
        {u"Archive control ID mismatch", &TovraLocalizations::failureArchiveControlIdMismatch},
        {u"Authenticated actor, device and request identity are required.",
         &TovraLocalizations::failureAuthenticatedActorDeviceAndRequestIdentityAreRequired},
        {u"Business settings are unavailable.", &TovraLocalizations::failureBusinessSettingsAreUnavailable},
        {u"Business settings are unreadable.", &TovraLocalizations::failureBusinessSettingsAreUnreadable},
        {u"Business settings unavailable.", &TovraLocalizations::failureBusinessSettingsUnavailable},
        {u"Causal LAN company mismatch", &TovraLocalizations::failureCausalLanCompanyMismatch},
        {u"Causal LAN record identity or operation mismatch",
         &TovraLocalizations::failureCausalLanRecordIdentityOrOperationMismatch},
        {u"Causal command ID mismatch", &TovraLocalizations::failureCausalCommandIdMismatch},
        {u"Causal command no longer queued", &TovraLocalizations::failureCausalCommandNoLongerQueued},
        {u"Causal view scope or version mismatch",
         &TovraLocalizations::failureCausalViewScopeOrVersionMismatch},
        {u"Choose a PDF, PNG or JPEG receipt.", &TovraLocalizations::failureChooseAPdfPngOrJpegReceipt},
        {u"Choose an active category and location.",
         &TovraLocalizations::failureChooseAnActiveCategoryAndLocation},
        {u"Choose an active expense category.", &TovraLocalizations::failureChooseAnActiveExpenseCategory},
        {u"Cloud sync is not configured", &TovraLocalizations::failureCloudSyncIsNotConfigured},
        {u"Conversion command ID mismatch", &TovraLocalizations::failureConversionCommandIdMismatch},
        {u"Document command ID mismatch", &TovraLocalizations::failureDocumentCommandIdMismatch},
        {u"Document history cycle", &TovraLocalizations::failureDocumentHistoryCycle},
        {u"Duplicate document event", &TovraLocalizations::failureDuplicateDocumentEvent},
        {u"Enter a positive amount with at most two decimal places.",
         &TovraLocalizations::failureEnterAPositiveAmountWithAtMostTwoDecimal},
        {u"Enter a valid expense date.", &TovraLocalizations::failureEnterAValidExpenseDate},
        {u"Enter a valid payment date.", &TovraLocalizations::failureEnterAValidPaymentDate},
        {u"Evidence identity already exists.", &TovraLocalizations::failureEvidenceIdentityAlreadyExists},
        {u"Expense action changes unrelated fields.",
         &TovraLocalizations::failureExpenseActionChangesUnrelatedFields},
        {u"Expense actions must be applied in order.",
         &TovraLocalizations::failureExpenseActionsMustBeAppliedInOrder},
        {u"Expense category belongs to another business.",
         &TovraLocalizations::failureExpenseCategoryBelongsToAnotherBusiness},
        {u"Expense payment does not match its expense.",
         &TovraLocalizations::failureExpensePaymentDoesNotMatchItsExpense},
        {u"Expense payout does not match its payment.",
         &TovraLocalizations::failureExpensePayoutDoesNotMatchItsPayment},
        {u"Expense receipt belongs to another business.",
         &TovraLocalizations::failureExpenseReceiptBelongsToAnotherBusiness},
        {u"Expense receipt identity does not match its records.",
         &TovraLocalizations::failureExpenseReceiptIdentityDoesNotMatchItsRecords},
        {u"Expense transaction crosses business boundaries.",
         &TovraLocalizations::failureExpenseTransactionCrossesBusinessBoundaries},
        {u"Incomplete cloud event proof", &TovraLocalizations::failureIncompleteCloudEventProof},
        {u"Invalid archive control", &TovraLocalizations::failureInvalidArchiveControl},
        {u"Invalid business row", &TovraLocalizations::failureInvalidBusinessRow},
        {u"Invalid causal command", &TovraLocalizations::failureInvalidCausalCommand},
        {u"Invalid causal parents", &TovraLocalizations::failureInvalidCausalParents},
        {u"Invalid conversion command", &TovraLocalizations::failureInvalidConversionCommand},
        {u"Invalid document command", &TovraLocalizations::failureInvalidDocumentCommand},
        {u"Invalid expense action identity.", &TovraLocalizations::failureInvalidExpenseActionIdentity},
        {u"Invalid expense payment.", &TovraLocalizations::failureInvalidExpensePayment},
        {u"Invalid expense receipt.", &TovraLocalizations::failureInvalidExpenseReceipt},
        {u"Invalid expense request.", &TovraLocalizations::failureInvalidExpenseRequest},
        {u"Invalid receipt file.", &TovraLocalizations::failureInvalidReceiptFile},
        {u"Invalid receipt identity.", &TovraLocalizations::failureInvalidReceiptIdentity},
        {u"Invalid receipt request.", &TovraLocalizations::failureInvalidReceiptRequest},
        {u"Invalid review command", &TovraLocalizations::failureInvalidReviewCommand},
        {u"Invalid settings.", &TovraLocalizations::failureInvalidSettings},
        {u"LAN command identity was reused", &TovraLocalizations::failureLanCommandIdentityWasReused},
        {u"LAN settings belong to another workspace",
         &TovraLocalizations::failureLanSettingsBelongToAnotherWorkspace},
        {u"Later payments must use an external payment account.",
         &TovraLocalizations::failureLaterPaymentsMustUseAnExternalPaymentAccount},
        {u"Missing causal ID", &TovraLocalizations::failureMissingCausalId},
        {u"Missing causal LAN metadata", &TovraLocalizations::failureMissingCausalLanMetadata},
        {u"Missing causal LAN payload", &TovraLocalizations::failureMissingCausalLanPayload},
        {u"Missing causal field", &TovraLocalizations::failureMissingCausalField},
        {u"Missing causal operations", &TovraLocalizations::failureMissingCausalOperations},
        {u"Missing cloud event proof", &TovraLocalizations::failureMissingCloudEventProof},
        {u"Missing conversion authority", &TovraLocalizations::failureMissingConversionAuthority},
        {u"Missing conversion history", &TovraLocalizations::failureMissingConversionHistory},
        {u"Missing edit row", &TovraLocalizations::failureMissingEditRow},
        {u"Missing expense category.", &TovraLocalizations::failureMissingExpenseCategory},
        {u"Missing expense payment.", &TovraLocalizations::failureMissingExpensePayment},
        {u"Missing expense payout.", &TovraLocalizations::failureMissingExpensePayout},
        {u"Missing expense.", &TovraLocalizations::failureMissingExpense},
        {u"Missing original", &TovraLocalizations::failureMissingOriginal},
        {u"Missing payment.", &TovraLocalizations::failureMissingPayment},
        {u"Missing previous expense.", &TovraLocalizations::failureMissingPreviousExpense},
        {u"Missing receipt metadata.", &TovraLocalizations::failureMissingReceiptMetadata},
        {u"Missing review history", &TovraLocalizations::failureMissingReviewHistory},
        {u"Missing sale ID", &TovraLocalizations::failureMissingSaleId},
        {u"Only cash can be tendered above the sale total.",
         &TovraLocalizations::failureOnlyCashCanBeTenderedAboveTheSaleTotal},
        {u"Payment cannot exceed the expense amount.",
         &TovraLocalizations::failurePaymentCannotExceedTheExpenseAmount},
        {u"Payment does not match its request.", &TovraLocalizations::failurePaymentDoesNotMatchItsRequest},
        {u"Payment exceeds the balance or reuses a payment identity.",
         &TovraLocalizations::failurePaymentExceedsTheBalanceOrReusesAPaymentIdentity},
        {u"Payment exceeds the outstanding amount.",
         &TovraLocalizations::failurePaymentExceedsTheOutstandingAmount},
        {u"Pending product field edits cannot be rerouted. Finish syncing them before moving this workspace.",
         &TovraLocalizations::failurePendingProductFieldEditsCannotBeReroutedFinishSyncing},
        {u"Product ID missing", &TovraLocalizations::failureProductIdMissing},
        {u"Product changes must be an object", &TovraLocalizations::failureProductChangesMustBeAnObject},
        {u"Product edit view does not match this product",
         &TovraLocalizations::failureProductEditViewDoesNotMatchThisProduct},
        {u"Product view has no causal heads", &TovraLocalizations::failureProductViewHasNoCausalHeads},
        {u"Queue inspection belongs to another cloud device",
         &TovraLocalizations::failureQueueInspectionBelongsToAnotherCloudDevice},
        {u"Receipt bytes are unavailable.", &TovraLocalizations::failureReceiptBytesAreUnavailable},
        {u"Receipt content does not match its metadata.",
         &TovraLocalizations::failureReceiptContentDoesNotMatchItsMetadata},
        {u"Receipt does not belong to this expense.",
         &TovraLocalizations::failureReceiptDoesNotBelongToThisExpense},
        {u"Receipt files must be 1 MiB or smaller.",
         &TovraLocalizations::failureReceiptFilesMustBe1MibOrSmaller},
        {u"Receipt integrity check failed.", &TovraLocalizations::failureReceiptIntegrityCheckFailed},
        {u"Receipt request identity was already used.",
         &TovraLocalizations::failureReceiptRequestIdentityWasAlreadyUsed},
        {u"Record ID missing", &TovraLocalizations::failureRecordIdMissing},
        {u"Replicated product ID missing", &TovraLocalizations::failureReplicatedProductIdMissing},
        {u"Restore belongs to another company.", &TovraLocalizations::failureRestoreBelongsToAnotherCompany},
        {u"Restore requires a retired source and a fresh record ID.",
         &TovraLocalizations::failureRestoreRequiresARetiredSourceAndAFreshRecord},
        {u"Restore requires a retired source and a fresh target",
         &TovraLocalizations::failureRestoreRequiresARetiredSourceAndAFreshTarget},
        {u"Restore source missing", &TovraLocalizations::failureRestoreSourceMissing},
        {u"Restored identity must start with fresh baseline ancestry",
         &TovraLocalizations::failureRestoredIdentityMustStartWithFreshBaselineAncestry},
        {u"Reversal cannot change cash history.",
         &TovraLocalizations::failureReversalCannotChangeCashHistory},
        {u"Review command ID mismatch", &TovraLocalizations::failureReviewCommandIdMismatch},
        {u"SYNC_DOCUMENT_RESOLUTION_REQUIRED: reopen the document edit form",
         &TovraLocalizations::failureSyncDocumentResolutionRequiredReopenTheDocumentEditForm},
        {u"Sync interrupted for reconnect.", &TovraLocalizations::failureSyncInterruptedForReconnect},
        {u"Sync upload returned an invalid response.",
         &TovraLocalizations::failureSyncUploadReturnedAnInvalidResponse},
        {u"Tendered amount is less than the sale total.",
         &TovraLocalizations::failureTenderedAmountIsLessThanTheSaleTotal},
        {u"That payment method is disabled in POS settings.",
         &TovraLocalizations::failureThatPaymentMethodIsDisabledInPosSettings},
        {u"The accepted expense receipt is unreadable.",
         &TovraLocalizations::failureTheAcceptedExpenseReceiptIsUnreadable},
        {u"The original command predates conversion protocol support; it was not applied or rewritten.",
         &TovraLocalizations::failureTheOriginalCommandPredatesConversionProtocolSupportItWas},
        {u"The original command predates review protocol support; it was not applied or rewritten.",
         &TovraLocalizations::failureTheOriginalCommandPredatesReviewProtocolSupportItWas},
        {u"The queue changed during inspection. Refresh to inspect the current originals.",
         &TovraLocalizations::failureTheQueueChangedDuringInspectionRefreshToInspectThe},
        {u"The restore target ID is already used.",
         &TovraLocalizations::failureTheRestoreTargetIdIsAlreadyUsed},
        {u"The selected record is unavailable in this business.",
         &TovraLocalizations::failureTheSelectedRecordIsUnavailableInThisBusiness},
        {u"This expense changed. Refresh it before continuing.",
         &TovraLocalizations::failureThisExpenseChangedRefreshItBeforeContinuing},
        {u"This expense has already been reversed.",
         &TovraLocalizations::failureThisExpenseHasAlreadyBeenReversed},
        {u"This hub does not support causal product edits",
         &TovraLocalizations::failureThisHubDoesNotSupportCausalProductEdits},
        {u"This hub is read-only", &TovraLocalizations::failureThisHubIsReadOnly},
        {u"This local account is temporarily locked.",
         &TovraLocalizations::failureThisLocalAccountIsTemporarilyLocked},
        {u"This outbox has been stopped.", &TovraLocalizations::failureThisOutboxHasBeenStopped},
        {u"This payment source is not available.",
         &TovraLocalizations::failureThisPaymentSourceIsNotAvailable},
        {u"This record type cannot be restored.", &TovraLocalizations::failureThisRecordTypeCannotBeRestored},
        {u"This request already has an accepted receipt.",
         &TovraLocalizations::failureThisRequestAlreadyHasAnAcceptedReceipt},
        {u"This request identity has already been used for a different expense.",
         &TovraLocalizations::failureThisRequestIdentityHasAlreadyBeenUsedForA},
        {u"This request was already used for a different action.",
         &TovraLocalizations::failureThisRequestWasAlreadyUsedForADifferentAction},
        {u"This server does not support editing enrolled fields. Your edit has not been saved.",
         &TovraLocalizations::failureThisServerDoesNotSupportEditingEnrolledFieldsYour},
        {u"This server does not support editing these fields. Your edit has not been saved.",
         &TovraLocalizations::failureThisServerDoesNotSupportEditingTheseFieldsYour},
        {u"This server does not support pending field edits. The original changes remain queued.",
         &TovraLocalizations::failureThisServerDoesNotSupportPendingFieldEditsThe},
        {u"This till does not have enough expected cash.",
         &TovraLocalizations::failureThisTillDoesNotHaveEnoughExpectedCash},
        {u"This user is inactive.", &TovraLocalizations::failureThisUserIsInactive},
        {u"Till payments must use cash.", &TovraLocalizations::failureTillPaymentsMustUseCash},
        {u"Unknown expense action.", &TovraLocalizations::failureUnknownExpenseAction},
        {u"Unknown expense source.", &TovraLocalizations::failureUnknownExpenseSource},
        {u"Unreadable expense receipt.", &TovraLocalizations::failureUnreadableExpenseReceipt},
        {u"Unreadable receipt acknowledgement.",
         &TovraLocalizations::failureUnreadableReceiptAcknowledgement},
        {u"Unsupported causal LAN table", &TovraLocalizations::failureUnsupportedCausalLanTable},
        {u"Unsupported causal LAN version", &TovraLocalizations::failureUnsupportedCausalLanVersion},
        {u"Unsupported causal field for version",
         &TovraLocalizations::failureUnsupportedCausalFieldForVersion},
        {u"Unsupported expense receipt version.",
         &TovraLocalizations::failureUnsupportedExpenseReceiptVersion},
        {u"Unsupported product field intent", &TovraLocalizations::failureUnsupportedProductFieldIntent},
        {u"Update and connect the hub to the server before recording expenses.",
         &TovraLocalizations::failureUpdateAndConnectTheHubToTheServerBefore},
        {u"Use a simple receipt file name.", &TovraLocalizations::failureUseASimpleReceiptFileName},
        {u"Use the business currency for this expense.",
         &TovraLocalizations::failureUseTheBusinessCurrencyForThisExpense},
        {u"Use your open shift on this till and location.",
         &TovraLocalizations::failureUseYourOpenShiftOnThisTillAndLocation},
        {u"You cannot attach evidence to this expense.",
         &TovraLocalizations::failureYouCannotAttachEvidenceToThisExpense},
        {u"You cannot view this expense receipt.",
         &TovraLocalizations::failureYouCannotViewThisExpenseReceipt},
        {u"You do not have access to record expense payments.",
         &TovraLocalizations::failureYouDoNotHaveAccessToRecordExpensePayments},
        {u"You do not have access to record expenses here.",
         &TovraLocalizations::failureYouDoNotHaveAccessToRecordExpensesHere},
        {u"You do not have permission for this expense action.",
         &TovraLocalizations::failureYouDoNotHavePermissionForThisExpenseAction},
        {u"a dataset must be a JSON object", &TovraLocalizations::failureADatasetMustBeAJsonObject},
        {u"a document header must carry its id", &TovraLocalizations::failureADocumentHeaderMustCarryItsId},
        {u"a hub connection needs both an address and a pairing token",
         &TovraLocalizations::failureAHubConnectionNeedsBothAnAddressAndA},
        {u"a row must be a JSON object", &TovraLocalizations::failureARowMustBeAJsonObject},
        {u"current settings must be an object", &TovraLocalizations::failureCurrentSettingsMustBeAnObject},
        {u"each tender needs an amount and a method",
         &TovraLocalizations::failureEachTenderNeedsAnAmountAndAMethod},
        {u"invalid P-256 private key", &TovraLocalizations::failureInvalidP256PrivateKey},
        {u"invalid base64url value", &TovraLocalizations::failureInvalidBase64UrlValue},
        {u"pending mutation count does not fit in memory",
         &TovraLocalizations::failurePendingMutationCountDoesNotFitInMemory},
        {u"rows must be a JSON array", &TovraLocalizations::failureRowsMustBeAJsonArray},
        {u"settings patch must be an object", &TovraLocalizations::failureSettingsPatchMustBeAnObject},
        {u"this workspace does not say which company it is on, so there is nothing to move it from",
         &TovraLocalizations::failureThisWorkspaceDoesNotSayWhichCompanyItIs},
    };
    QHash<QString, Constant> table;
    table.reserve(static_cast<qsizetype>(std::size(kRows)));
    for (const auto& [input, key] : kRows) table.insert(QString::fromUtf16(input), key);
    return table;
  }();
  return kTable;
}

// A shape of failure text: fixed words around captured parts. A part marked
// mapped is itself passed through the whole mapping before it is shown.
struct ShapeRule {
  QRegularExpression pattern;
  std::vector<bool> mapped;
  std::function<QString(const TovraLocalizations&, const QStringList&)> message;
};

// Builds the pattern of a shape: literal text with {1}, {2} (any text, as
// short as the rest allows) or {1:digits}; the shape covers the whole text,
// up to its very end. A prefix rule is a shape ending in a captured part.
QRegularExpression shapePattern(const QString& shape) {
  static const QRegularExpression kPart(QStringLiteral(R"(\{\d(:digits)?\})"));
  QString pattern = QStringLiteral(R"(\A)");
  qsizetype at = 0;
  for (auto it = kPart.globalMatch(shape); it.hasNext();) {
    const auto match = it.next();
    pattern += QRegularExpression::escape(shape.mid(at, match.capturedStart() - at));
    pattern += match.captured(1).isEmpty() ? QStringLiteral("(.*?)") : QStringLiteral("([0-9]+)");
    at = match.capturedEnd();
  }
  pattern += QRegularExpression::escape(shape.mid(at)) + QStringLiteral(R"(\z)");
  QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
  re.optimize();
  return re;
}

using Message1 = QString (TovraLocalizations::*)(const QString&) const;
using Message2 = QString (TovraLocalizations::*)(const QString&, const QString&) const;

ShapeRule rule(const char16_t* shape, std::vector<bool> mapped, Message1 method) {
  return {
      shapePattern(QString::fromUtf16(shape)), std::move(mapped),
      [method](const TovraLocalizations& c, const QStringList& parts) { return (c.*method)(parts.at(0)); }};
}

ShapeRule rule(const char16_t* shape, std::vector<bool> mapped, Message2 method) {
  return {shapePattern(QString::fromUtf16(shape)), std::move(mapped),
          [method](const TovraLocalizations& c, const QStringList& parts) {
            return (c.*method)(parts.at(0), parts.at(1));
          }};
}

// In order: the first rule that fits decides, so the narrower shapes come
// before the general ones they overlap.
const std::vector<ShapeRule>& shapeRules() {
  using L = TovraLocalizations;
  static const std::vector<ShapeRule> kRules = {
      rule(u"Tovra Cloud did not answer within {1} seconds.", {false},
           &L::failureTovraCloudDidNotAnswerWithinSeconds),
      rule(u"could not create the backup folder {1}: {2}", {false, true},
           &L::failureCouldNotCreateTheBackupFolder),
      rule(u"could not delete {1}: {2}", {false, true}, &L::failureCouldNotDelete),
      rule(u"could not make {1}: {2}", {false, true}, &L::failureCouldNotMake),
      rule(u"could not read the backup folder {1}: {2}", {false, true},
           &L::failureCouldNotReadTheBackupFolder),
      rule(u"could not read the backup folder: {1}", {true}, &L::failureCouldNotReadTheBackupFolder2),
      rule(u"could not read the backup {1}: {2}", {false, true}, &L::failureCouldNotReadTheBackup),
      rule(u"could not read {1} for the backup: {2}", {false, true}, &L::failureCouldNotReadForTheBackup),
      rule(u"could not read {1}: {2}", {false, true}, &L::failureCouldNotRead),
      rule(u"could not write the backup to {1}: {2}", {false, true}, &L::failureCouldNotWriteTheBackupTo),
      rule(u"could not write {1}: {2}", {false, true}, &L::failureCouldNotWrite),
      rule(u"transaction {1} is not the one open on workspace {2}", {false, false},
           &L::failureTransactionIsNotTheOneOpenOnWorkspace),
      rule(u"unknown import field: {1}.{2}", {false, false}, &L::failureUnknownImportField),
      rule(u"unknown import target: {1}", {false}, &L::failureUnknownImportTarget),
      rule(u"workspace {1} has no transaction open", {false}, &L::failureWorkspaceHasNoTransactionOpen),
      rule(u"workspace {1} is not hosting", {false}, &L::failureWorkspaceIsNotHosting),
      rule(u"workspace {1} is not open", {false}, &L::failureWorkspaceIsNotOpen),
      rule(u"{1} is not valid JSON: {2}", {false, true}, &L::failureIsNotValidJson),
      rule(u"{1} is not a Tovra backup (.xkz), so it was left alone", {false},
           &L::failureIsNotATovraBackupXkzSoItWas),
      rule(u"{1} is not a file", {false}, &L::failureIsNotAFile),
      rule(u"{1} is not an attachments index (expected an object keyed by document id)", {false},
           &L::failureIsNotAnAttachmentsIndexExpectedAnObjectKeyed),
      rule(u"Owner recovery failed: {1}", {true}, &L::authRecoveryFailed),
      rule(u"Could not reset this app: {1}", {true}, &L::authResetFailed),
      rule(u"Password must be at least {1:digits} characters.", {false}, &L::authPasswordLength),
      rule(u"PIN must be exactly {1:digits} digits.", {false}, &L::authPinLength),
      rule(u"Could not reach Tovra Cloud: {1}", {true}, &L::authCloudUnreachable),
  };
  return kRules;
}

// Each prefix goes at most once, and only when it stands at the front at
// its turn.
QString stripPrefixes(QString text) {
  static const std::array<QString, 3> kPrefixes = {
      QStringLiteral("Exception: "), QStringLiteral("Bad state: "),
      QString::fromLatin1(kBridgeErrorTypeName) + QStringLiteral(": ")};
  for (const QString& prefix : kPrefixes) {
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
  }
  return text;
}

}  // namespace

QString failureMessage(const TovraLocalizations& catalogue, const QString& error) {
  const QString working = stripPrefixes(error);
  if (const auto it = exactTable().constFind(working); it != exactTable().cend()) {
    return (catalogue.*(it.value()))();
  }
  for (const ShapeRule& shape : shapeRules()) {
    const auto match = shape.pattern.match(working);
    if (!match.hasMatch()) continue;
    QStringList parts;
    for (std::size_t i = 0; i < shape.mapped.size(); ++i) {
      const QString part = match.captured(static_cast<int>(i) + 1);
      parts.append(shape.mapped[i] ? failureMessage(catalogue, part) : part);
    }
    return shape.message(catalogue, parts);
  }
  return error;
}

QString failureMessage(const TovraLocalizations& catalogue, const std::optional<QString>& error) {
  return error ? failureMessage(catalogue, *error) : QString();
}

QString failureMessage(const TovraLocalizations& catalogue, const char* error) {
  return failureMessage(catalogue, QString::fromUtf8(error));
}

QString failureMessage(const TovraLocalizations& catalogue, const std::exception& error) {
  return failureMessage(catalogue, QString::fromUtf8(error.what()));
}

QString failureMessage(const TovraLocalizations& catalogue, const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return failureMessage(catalogue, e);
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

std::function<QString(const QString&)> failureMessageFunction(
    std::shared_ptr<const TovraLocalizations> catalogue) {
  return
      [catalogue = std::move(catalogue)](const QString& error) { return failureMessage(*catalogue, error); };
}

}  // namespace tovra::app::shell
